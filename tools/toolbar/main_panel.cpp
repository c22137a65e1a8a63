#include "tools/toolbar/main_panel.h"

#include "core/camera/camera_gate.h"
#include "core/history/user_action.h"
#include "core/settings/settings.h"
#include "engine/platform/platform.h"
#include "engine/platform/preferences.h"
#include "engine/render/material.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/actions.h"
#include "engine/ui/group.h"
#include "tools/spawning/grabber.h"
#include "tools/toolbar/main_panel_button.h"

namespace Quillmoor {
namespace {

void collectOnLayer(eng::GameObject& object, int layer, std::vector<eng::GameObject*>& out) {
    if (object.destroyRequested()) return;
    if (object.layer == layer) {
        out.push_back(&object);
        return;  // its children go with it
    }
    for (eng::Transform* child : object.transform().children())
        collectOnLayer(child->gameObject(), layer, out);
}

void setAlpha(const eng::Ref<eng::ui::Group>& group, float alpha) {
    if (eng::ui::Group* g = group.get()) g->alpha = alpha;
}

void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (eng::GameObject* o = object.get()) o->setActive(active);
}

// The pointer moves the camera while its tool is on, unless the grab tool holds something.
bool toolsLetCameraMove() {
    return MainPanel::CameraToolSelected &&
           !(MainPanel::GrabToolSelected && Grabber::HasGrabbedSomething);
}
[[maybe_unused]] const bool cameraGateSet = CameraGate::Set(&toolsLetCameraMove);

}  // namespace

QM_COMPONENT_TYPE(MainPanel, eng::ExecutionOrder::Default,
                  f("_canvasGroup", &MainPanel::_canvasGroup);
                  f("_mainPanelCanvasGroup", &MainPanel::_mainPanelCanvasGroup);
                  f("_poseMaker", &MainPanel::_poseMaker);
                  f("_poseMakerWorldCanvas", &MainPanel::_poseMakerWorldCanvas);
                  f("_disabledViolenceWarning", &MainPanel::_disabledViolenceWarning);
                  f.property("Outline", &MainPanel::outlinePath, &MainPanel::setOutlinePath);
                  f("_activePanel", &MainPanel::_activePanel);
                  f("SupportButton", &MainPanel::SupportButton));

QM_UI_ACTIONS(MainPanel, {"ShowOrHideOtherPanel", &MainPanel::ShowOrHideOtherPanel},
              {"ShowOrHideOtherPanelAndDisableOutline",
               &MainPanel::ShowOrHideOtherPanelAndDisableOutline},
              {"SelectOrDeselectGrabTool", &MainPanel::SelectOrDeselectGrabTool},
              {"SelectOrDeselectCameraTool", &MainPanel::SelectOrDeselectCameraTool},
              {"HidePanel", &MainPanel::HidePanel}, {"ShowPanel", &MainPanel::ShowPanel},
              {"OpenPoseMaker", &MainPanel::OpenPoseMaker},
              {"ClosePoseMaker", &MainPanel::ClosePoseMaker},
              {"RestartScene", &MainPanel::RestartScene}, {"Clean", &MainPanel::Clean},
              {"CleanBlood", &MainPanel::CleanBlood}, {"CleanGarbage", &MainPanel::CleanGarbage},
              {"RemoveDisabledViolenceWarning", &MainPanel::RemoveDisabledViolenceWarning},
              {"OpenURL", &MainPanel::OpenURL});

std::string MainPanel::outlinePath() const {
    return Outline ? Outline->name() : std::string();
}

void MainPanel::setOutlinePath(std::string path) {
    Outline = path.empty() ? nullptr : eng::Materials::get(path);
}

void MainPanel::onCreated() {
    Instance = this;
    _leftPanelButtons.clear();
    for (MainPanelButton* b : gameObject().getComponentsInChildren<MainPanelButton>(true))
        _leftPanelButtons.emplace_back(b);
}

// The warning waits for the first frame, when every setting has its value
// for this run (a scenario sets its own after the scene is built).
void MainPanel::onFirstFrame() {
    CameraToolSelected = true;
    GrabToolSelected = true;
    if (_disabledViolenceWarning) {
        bool read = eng::Preferences::instance().hasKey(kReadViolenceWarningKey);
        _disabledViolenceWarning->setActive(!read && !Settings::Violence.on());
    }
}

void MainPanel::onUpdate() {
    forgetSelfClosedPanel();
    for (const auto& button : SupportButton) setActive(button, false);
}

void MainPanel::onDestroyed() {
    if (Instance == this) Instance = nullptr;
}

// A panel may close itself (its own close button); the tool bar then has no
// open panel and no lit button, as if it had been closed from here.
void MainPanel::forgetSelfClosedPanel() {
    eng::GameObject* open = _activePanel.get();
    if (!open || open->activeSelf()) return;
    _activePanel.reset();
    DisableButtonsOutlineExceptToggledAndChosen(nullptr);
}

void MainPanel::ShowOrHideOtherPanel(eng::GameObject* panel) {
    if (!panel) return;
    eng::GameObject* open = _activePanel.get();
    if (open && !open->activeSelf()) open = nullptr;
    if (open == panel) {
        panel->setActive(false);
        _activePanel.reset();
        return;
    }
    if (open) open->setActive(false);
    panel->setActive(true);
    _activePanel = panel;
}

void MainPanel::ShowOrHideOtherPanelAndDisableOutline(eng::GameObject* panel) {
    ShowOrHideOtherPanel(panel);
    DisableButtonsOutlineExceptToggledAndChosen(nullptr);
}

void MainPanel::DisableButtonsOutlineExceptToggledAndChosen(MainPanelButton* exceptedButton) {
    for (const auto& ref : _leftPanelButtons) {
        MainPanelButton* b = ref.get();
        if (b && !b->IsToggle && b != exceptedButton) b->SwitchOutline(0);
    }
}

void MainPanel::SelectOrDeselectGrabTool() {
    GrabToolSelected = !GrabToolSelected;
}

void MainPanel::SelectOrDeselectCameraTool() {
    CameraToolSelected = !CameraToolSelected;
}

void MainPanel::HidePanel() {
    setAlpha(_mainPanelCanvasGroup, 0);
}

void MainPanel::ShowPanel() {
    setAlpha(_mainPanelCanvasGroup, 1);
}

void MainPanel::OpenPoseMaker() {
    setAlpha(_canvasGroup, 0);
    setActive(_poseMaker, true);
    setActive(_poseMakerWorldCanvas, true);
}

void MainPanel::ClosePoseMaker() {
    setActive(_poseMaker, false);
    setActive(_poseMakerWorldCanvas, false);
    setAlpha(_canvasGroup, 1);
}

void MainPanel::RestartScene() {
    eng::Time::setTimeScale(1);
    eng::SceneManager::instance().requestReload();
}

void MainPanel::Clean() {
    CleanBlood();
    CleanGarbage();
}

void MainPanel::CleanBlood() {
    for (eng::GameObject* stain : scene().findWithTag("Splat")) scene().destroy(stain);
    UserAction::Finished();
}

void MainPanel::CleanGarbage() {
    int garbage = eng::Layers::index("Garbage");
    if (garbage < 0) return;
    std::vector<eng::GameObject*> found;
    for (eng::GameObject* root : scene().roots()) collectOnLayer(*root, garbage, found);
    for (eng::GameObject* o : found) scene().destroy(o);
    UserAction::Finished();
}

void MainPanel::RemoveDisabledViolenceWarning() {
    eng::Preferences& prefs = eng::Preferences::instance();
    prefs.setInt(kReadViolenceWarningKey, 1);
    prefs.save();
    setActive(_disabledViolenceWarning, false);
}

void MainPanel::OpenURL(const std::string& url) {
    eng::Platform::openUrl(url);
}

}  // namespace Quillmoor
