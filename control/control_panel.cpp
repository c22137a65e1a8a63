#include "control/control_panel.h"

#include "core/input/input.h"
#include "creations/posimation/posimation_file.h"
#include "engine/camera/camera_rig.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/ui/actions.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "ragdoll/body_part.h"
#include "ragdoll/grabber_view.h"
#include "ragdoll/hands/arm.h"
#include "ragdoll/hands/hand.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {
namespace {

void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (eng::GameObject* o = object.get()) o->setActive(active);
}

bool isShown(const eng::Ref<eng::GameObject>& object) {
    eng::GameObject* o = object.get();
    return o && o->activeSelf();
}

}  // namespace

QM_COMPONENT_TYPE(ControlPanel, 0, f("CreatureControlsGroup", &ControlPanel::CreatureControlsGroup);
                  f("ViewPortRectTransform", &ControlPanel::ViewPortRectTransform);
                  f("PreviewRectTransforms", &ControlPanel::PreviewRectTransforms);
                  f("PreviewPoses", &ControlPanel::PreviewPoses);
                  f("_poseMaker", &ControlPanel::_poseMaker);
                  f("HandheldControls", &ControlPanel::HandheldControls);
                  f("_throwBackHandheldButton", &ControlPanel::_throwBackHandheldButton);
                  f("_throwFrontHandheldButton", &ControlPanel::_throwFrontHandheldButton);
                  f("_throwHandheldMessage", &ControlPanel::_throwHandheldMessage);
                  f("_baseControls", &ControlPanel::_baseControls);
                  f("_baseControlsChaseButton", &ControlPanel::_baseControlsChaseButton);
                  f("_baseControlsStopChasingButton",
                    &ControlPanel::_baseControlsStopChasingButton);
                  f("_useButton", &ControlPanel::_useButton);
                  f("_selectCreatureMessage", &ControlPanel::_selectCreatureMessage);
                  f("_interactWithScreenMessage", &ControlPanel::_interactWithScreenMessage);
                  f("_grabMessage", &ControlPanel::_grabMessage);
                  f("_uprightButton", &ControlPanel::_uprightButton);
                  f("_freelyButton", &ControlPanel::_freelyButton);
                  f("_backHandGrabButton", &ControlPanel::_backHandGrabButton);
                  f("_backHandGrabCancelButton", &ControlPanel::_backHandGrabCancelButton);
                  f("_backHandDropButton", &ControlPanel::_backHandDropButton);
                  f("_frontHandGrabButton", &ControlPanel::_frontHandGrabButton);
                  f("_frontHandGrabCancelButton", &ControlPanel::_frontHandGrabCancelButton);
                  f("_frontHandDropButton", &ControlPanel::_frontHandDropButton);
                  f("_previewsGroup", &ControlPanel::_previewsGroup);
                  f("_posePreviewTemplate", &ControlPanel::_posePreviewTemplate);
                  f("_selectedPoseBackgroundColor", &ControlPanel::_selectedPoseBackgroundColor);
                  f("_creaturePoseInfluenceSlider", &ControlPanel::_creaturePoseInfluenceSlider);
                  f("_creatureBloodSlider", &ControlPanel::_creatureBloodSlider);
                  f("_pointerTemplate", &ControlPanel::_pointerTemplate);
                  f("_generatedPreviews", &ControlPanel::_generatedPreviews);
                  f("_pointerObjectToFollow", &ControlPanel::_pointerObjectToFollow);
                  f("_pointerInstance", &ControlPanel::_pointerInstance);
                  f("_isChasing", &ControlPanel::_isChasing);
                  f("_transparentColor", &ControlPanel::_transparentColor);
                  f("_previewColumns", &ControlPanel::_previewColumns);
                  f("_previewPixels", &ControlPanel::_previewPixels));

QM_UI_ACTIONS(ControlPanel, {"Upright", &ControlPanel::Upright}, {"Freely", &ControlPanel::Freely},
              {"SetRagdollPoseInfluence", &ControlPanel::SetRagdollPoseInfluence},
              {"Flip", &ControlPanel::Flip},
              {"MakeCameraChaseStickman", &ControlPanel::MakeCameraChaseStickman},
              {"StopCameraChasing", &ControlPanel::StopCameraChasing},
              {"Grab", &ControlPanel::Grab}, {"CancelGrab", &ControlPanel::CancelGrab},
              {"DropHandheld", &ControlPanel::DropHandheld},
              {"ThrowHandheld", &ControlPanel::ThrowHandheld},
              {"SwitchItemPanel", &ControlPanel::SwitchItemPanel},
              {"PlayEmptyPose", &ControlPanel::PlayEmptyPose},
              {"PlayPose", &ControlPanel::PlayPose},
              {"PlayPosimation", &ControlPanel::PlayPosimation});

void ControlPanel::ResetStatics() {
    _selectMessageShown = _grabMessageShown = _interactMessageShown = _throwMessageShown = false;
    ControlPanelView::Reset();
}

void ControlPanel::onCreated() {
    Instance = this;
    _generatedPreviews.clear();
    ControlPanelView::ShowDropButton = [](bool backArm) {
        if (Instance) Instance->ShowDropButton(backArm);
    };
    ControlPanelView::RefreshButtons = [] {
        if (Instance) Instance->SwitchButtons();
    };
}

void ControlPanel::onDestroyed() {
    if (Instance != this) return;
    Instance = nullptr;
    ControlPanelView::ShowDropButton = nullptr;
    ControlPanelView::RefreshButtons = nullptr;
}

void ControlPanel::onFirstFrame() {
    userFolder(kPosimationsFolder);
}

void ControlPanel::onEnabled() {
    SwitchControlPanel();
    setActive(_selectCreatureMessage, !_selectMessageShown);
    setActive(_interactWithScreenMessage, false);
}

void ControlPanel::onDisabled() {
    releaseControl();
    setActive(_selectCreatureMessage, false);
    setActive(_interactWithScreenMessage, false);
    setActive(_throwHandheldMessage, false);
}

// What closing the panel and the death of the stickman both end.
void ControlPanel::releaseControl() {
    setActive(_baseControls, false);
    BackArmGrabButtonPressed = FrontArmGrabButtonPressed = false;
    showItemControls(false);
    SwitchButtons();
    if (eng::GameObject* marker = _pointerInstance.get()) scene().destroy(marker);
    _pointerInstance.reset();
    _pointerObjectToFollow.reset();
    stopAllRoutines();
    DestroyGeneratedPreviews();
    StopCameraChasing();
    StickmanUnderControl.reset();
}

bool ControlPanel::ItemControlsShown() const {
    return isShown(HandheldControls);
}

void ControlPanel::showItemControls(bool shown) {
    setActive(HandheldControls, shown);
    ControlPanelView::ItemControlsShown = shown;
}

Hand* ControlPanel::hand(bool backArm) const {
    Stickman* s = StickmanUnderControl.get();
    if (!s) return nullptr;
    Arm* arm = backArm ? s->BackArm.get() : s->FrontArm.get();
    return arm ? arm->Hand.get() : nullptr;
}

void ControlPanel::onUpdate() {
    Stickman* s = StickmanUnderControl.get();
    if (StickmanUnderControl.get() == nullptr && _baseControls && _baseControls->activeSelf())
        releaseControl();  // the stickman was removed from the room
    if (s && s->IsDead) {
        releaseControl();
        return;
    }
    if (s && ItemControlsShown()) {
        stepItemControls();
        drawVisiblePreviewsOnly();
        return;
    }
    selectOnTap();
    followStickman();
    drawVisiblePreviewsOnly();
    if (eng::GameObject* marker = _pointerInstance.get())
        if (eng::GameObject* target = _pointerObjectToFollow.get())
            marker->transform().setPosition(target->transform().position());
}

// While the item controls are shown a tap in the room is for the item, not a selection.
namespace {
bool holdsConnected(const Hand* h) {
    return h && h->Handheld && h->BodyPart && !h->BodyPart->DisconnectedFromHead;
}
}  // namespace

void ControlPanel::showThrowButtons() {
    Hand* back = hand(true);
    Hand* front = hand(false);
    bool sameItem =
        holdsConnected(back) && holdsConnected(front) && back->Handheld == front->Handheld;
    setActive(_throwBackHandheldButton, holdsConnected(back));
    setActive(_throwFrontHandheldButton, holdsConnected(front) && !sameItem);
}

bool ControlPanel::stepItemControls() {
    showThrowButtons();
    Stickman* s = StickmanUnderControl.get();
    if (Input::Down && !Input::IsInputOverUI && !s->IsGrabbedByTool) {
        eng::GameObject* grabbed = GrabberView::Holds() && GrabberView::GrabbedObject
                                       ? GrabberView::GrabbedObject()
                                       : nullptr;
        bool grabbedThis = grabbed && grabbed->getComponentInParent<Stickman>() == s;
        if (!grabbedThis) {
            _interactMessageShown = true;
            setActive(_interactWithScreenMessage, false);
            setActive(_throwHandheldMessage, false);
        }
    }
    if (!holdsConnected(hand(true)) && !holdsConnected(hand(false))) SwitchItemPanel();
    return true;
}

void ControlPanel::selectOnTap() {
    if (!Input::Down || Input::IsInputOverUI) return;
    eng::Collider* collider = Input::GetClosestCollider(Input::WorldPosition().xy(), kSelectRadius);
    eng::RigidBody* body = collider ? collider->attachedRigidBody() : nullptr;
    if (!body || body->gameObject().tag != "Stickman") return;
    BodyPart* part = collider->gameObject().getComponentInParent<BodyPart>();
    if (!part || part->DisconnectedFromHead) return;
    Stickman* s = part->Stickman.get();
    if (!s || s == StickmanUnderControl.get() || s->IsDead) return;
    select(*s);
}

void ControlPanel::select(Stickman& stickman) {
    _selectMessageShown = true;
    setActive(_selectCreatureMessage, false);
    StopCameraChasing();
    StickmanUnderControl = &stickman;
    if (auto* slider = _creaturePoseInfluenceSlider.get())
        slider->setValueWithoutNotify(stickman.PoseInfluence);
    if (auto* slider = _creatureBloodSlider.get())
        slider->setValueWithoutNotify(stickman._initialAmountOfBlood > 0
                                          ? stickman.CurrentBlood / stickman._initialAmountOfBlood
                                          : 0);
    SwitchButtons();
    setActive(_baseControls, true);
    setActive(_interactWithScreenMessage, false);
    DestroyGeneratedPreviews();
    GeneratePosesPreviews();
    if (eng::GameObject* marker = _pointerInstance.get()) scene().destroy(marker);
    _pointerInstance.reset();
    _pointerObjectToFollow = stickman.Head;
    stopAllRoutines();
    startRoutine(MarkerRoutine());
}

// The buttons that depend on the stickman's state, and the blood cap on its pose.
void ControlPanel::followStickman() {
    Stickman* s = StickmanUnderControl.get();
    if (!s) return;
    setActive(_uprightButton, s->RotatePoseToSurface);
    setActive(_freelyButton, !s->RotatePoseToSurface);
    eng::ui::Slider* blood = _creatureBloodSlider.get();
    eng::ui::Slider* influence = _creaturePoseInfluenceSlider.get();
    float ratio = s->_initialAmountOfBlood > 0 ? s->CurrentBlood / s->_initialAmountOfBlood : 0;
    if (blood && blood->value() > ratio) blood->setValueWithoutNotify(ratio);
    float cap = blood ? blood->value() : ratio;
    if (influence && influence->value() > cap) influence->setValue(cap);
}

eng::Routine ControlPanel::MarkerRoutine() {
    if (!_pointerTemplate.empty() && eng::Templates::exists(_pointerTemplate.path)) {
        eng::GameObject* target = _pointerObjectToFollow.get();
        eng::Vec2 at = target ? target->transform().position().xy() : eng::Vec2{};
        _pointerInstance = eng::Templates::instantiate(scene(), _pointerTemplate.path, at);
    }
    co_await eng::WaitRealSeconds(kMarkerSeconds);
    if (eng::GameObject* marker = _pointerInstance.get()) scene().destroy(marker);
    _pointerInstance.reset();
}

}  // namespace Quillmoor
