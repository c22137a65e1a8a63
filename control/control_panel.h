#pragma once
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"
#include "ragdoll/hands/control_panel_view.h"

namespace eng {
class Camera;
class GameObject;
namespace ui {
class Group;
class Image;
class RectTransform;
class Slider;
}  // namespace ui
}  // namespace eng

namespace Quillmoor {

class Hand;
class Stickman;

// Taking control of one living stickman: a tap in the room selects it; the
// panel then makes it hold a built-in pose or play a posimation (live
// previews), sets how strongly it follows its pose, stands it upright or lets
// it pose freely, flips it, lets the camera chase it, and commands its two
// hands. What the hands and arms read of it lives in ControlPanelView, which
// the ragdoll owns; the statics below are that view's fields under their
// panel names.
class ControlPanel : public eng::Component {
    QM_COMPONENT(ControlPanel)
  public:
    static inline ControlPanel* Instance = nullptr;
    static inline eng::Ref<Stickman>& StickmanUnderControl = ControlPanelView::ControlledStickman;
    static inline bool& BackArmGrabButtonPressed = ControlPanelView::BackArmGrabPressed;
    static inline bool& FrontArmGrabButtonPressed = ControlPanelView::FrontArmGrabPressed;
    // The hints dismissed for good in this run; a restart of the scene keeps them.
    static inline bool _selectMessageShown = false;
    static inline bool _grabMessageShown = false;
    static inline bool _interactMessageShown = false;
    static inline bool _throwMessageShown = false;
    // Every hint to be shown again, nobody under control, as in a new run.
    static void ResetStatics();

    static constexpr float kSelectRadius = 1;
    static constexpr float kMarkerSeconds = 2;

    eng::Ref<eng::ui::Group> CreatureControlsGroup;
    eng::Ref<eng::ui::RectTransform> ViewPortRectTransform;
    std::vector<eng::Ref<eng::ui::RectTransform>> PreviewRectTransforms;
    std::vector<eng::Ref<eng::GameObject>> PreviewPoses;
    eng::Ref<eng::GameObject> _poseMaker;
    eng::Ref<eng::GameObject> HandheldControls;
    eng::Ref<eng::GameObject> _throwBackHandheldButton, _throwFrontHandheldButton;
    eng::Ref<eng::GameObject> _throwHandheldMessage;
    eng::Ref<eng::GameObject> _baseControls;
    eng::Ref<eng::GameObject> _baseControlsChaseButton, _baseControlsStopChasingButton;
    eng::Ref<eng::GameObject> _useButton;
    eng::Ref<eng::GameObject> _selectCreatureMessage, _interactWithScreenMessage, _grabMessage;
    eng::Ref<eng::GameObject> _uprightButton, _freelyButton;
    eng::Ref<eng::GameObject> _backHandGrabButton, _backHandGrabCancelButton, _backHandDropButton;
    eng::Ref<eng::GameObject> _frontHandGrabButton, _frontHandGrabCancelButton,
        _frontHandDropButton;
    eng::Ref<eng::GameObject> _previewsGroup;
    eng::TemplateRef _posePreviewTemplate;
    eng::Color _selectedPoseBackgroundColor{0.31f, 0.64f, 1.0f, 0.45f};
    eng::Ref<eng::ui::Slider> _creaturePoseInfluenceSlider;
    eng::Ref<eng::ui::Slider> _creatureBloodSlider;
    eng::TemplateRef _pointerTemplate;
    std::vector<eng::Ref<eng::GameObject>> _generatedPreviews;
    eng::Ref<eng::GameObject> _pointerObjectToFollow;
    eng::Ref<eng::GameObject> _pointerInstance;
    bool _isChasing = false;
    eng::Color _transparentColor{1, 1, 1, 0};
    // Previews side by side in a row of the preview group.
    int _previewColumns = 3;
    // Pixels of each preview's picture, a little more than it shows at on a
    // full-HD screen.
    int _previewPixels = 160;

    // Commands bound to the controls.
    void Upright();
    void Freely();
    void SetRagdollPoseInfluence();
    void Flip();
    void MakeCameraChaseStickman();
    void StopCameraChasing();
    void Grab(bool backArm);
    void CancelGrab(bool backArm);
    void DropHandheld(bool backArm);
    void ThrowHandheld(bool backArm);
    void SwitchItemPanel();
    // The preview button without a pose, and the others by their names.
    void PlayEmptyPose();
    void PlayPose(const std::string& name);
    void PlayPosimation(const std::string& fileName);

    // Called from elsewhere: a hand took an item; a limb came off; the pose
    // maker closed.
    void ShowDropButton(bool backArm);
    void SwitchButtons();
    void DestroyGeneratedPreviews();
    void GeneratePosesPreviews();

    bool ItemControlsShown() const;

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onFirstFrame() override;
    void onUpdate() override;
    void onDestroyed() override;

  private:
    // A preview's camera, and when its figure last moved.
    struct PreviewDrawing {
        eng::Ref<eng::Camera> camera;
        eng::Ref<eng::GameObject> skeleton;
        float pose = 0;
        long changedFrame = -1;
    };
    std::vector<PreviewDrawing> _previewDrawings;

    void releaseControl();
    bool stepItemControls();
    void showThrowButtons();
    void selectOnTap();
    void select(Stickman& stickman);
    void followStickman();
    void SwitchControlPanel();
    void showItemControls(bool shown);
    void drawVisiblePreviewsOnly();
    void highlight(eng::GameObject* chosen);
    void highlightCurrentPose();
    eng::Routine MarkerRoutine();
    Hand* hand(bool backArm) const;
};

}  // namespace Quillmoor
