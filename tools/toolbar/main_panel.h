#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class GameObject;
class Material;
namespace ui {
class Group;
}
}  // namespace eng

namespace Quillmoor {

class MainPanelButton;

// The tool bar at the left edge: opens at most one top-level panel at a time,
// keeps the grab and camera switches, and carries the scene-wide commands
// (restart, clean, pose maker, the violence warning, opening links).
class MainPanel : public eng::Component {
    QM_COMPONENT(MainPanel)
  public:
    static constexpr const char* kReadViolenceWarningKey = "Read Disabled Violence Warning";

    static inline MainPanel* Instance = nullptr;
    // Both become true on the tool bar's first frame.
    static inline bool CameraToolSelected = false;
    static inline bool GrabToolSelected = false;
    // Both switches off, as before the tool bar's first frame. Instance follows
    // the tool bar's own life.
    static void ResetStatics() { CameraToolSelected = GrabToolSelected = false; }

    eng::Ref<eng::ui::Group> _canvasGroup;
    eng::Ref<eng::ui::Group> _mainPanelCanvasGroup;
    eng::Ref<eng::GameObject> _poseMaker;
    eng::Ref<eng::GameObject> _poseMakerWorldCanvas;
    eng::Ref<eng::GameObject> _disabledViolenceWarning;
    // Outline of the tool-bar buttons; each button takes its own copy.
    std::shared_ptr<eng::Material> Outline;
    std::vector<eng::Ref<MainPanelButton>> _leftPanelButtons;
    eng::Ref<eng::GameObject> _activePanel;
    // Shown only while an advertising service is ready; there is none.
    std::vector<eng::Ref<eng::GameObject>> SupportButton;

    void ShowOrHideOtherPanel(eng::GameObject* panel);
    void ShowOrHideOtherPanelAndDisableOutline(eng::GameObject* panel);
    // Darkens every plain button but `exceptedButton` (none: all of them).
    void DisableButtonsOutlineExceptToggledAndChosen(MainPanelButton* exceptedButton);
    void SelectOrDeselectGrabTool();
    void SelectOrDeselectCameraTool();
    void HidePanel();
    void ShowPanel();
    void OpenPoseMaker();
    void ClosePoseMaker();
    void RestartScene();
    void Clean();
    void CleanBlood();
    void CleanGarbage();
    void RemoveDisabledViolenceWarning();
    void OpenURL(const std::string& url);

    std::string outlinePath() const;
    void setOutlinePath(std::string path);

    void onCreated() override;
    void onFirstFrame() override;
    void onUpdate() override;
    void onDestroyed() override;

  private:
    void forgetSelfClosedPanel();
};

}  // namespace Quillmoor
