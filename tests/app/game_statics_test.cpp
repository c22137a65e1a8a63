#include "app/game_statics.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/camera/camera.h"
#include "core/input/input.h"
#include "core/settings/settings.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "ragdoll/grabber_view.h"
#include "ragdoll/hands/control_panel_view.h"
#include "ragdoll/stickman.h"
#include "tools/building/plank_panel.h"
#include "tools/building/pliers_panel.h"
#include "tools/building/screw_joint_panel.h"
#include "tools/spawning/grabber.h"
#include "tools/spawning/spawn_panel.h"
#include "tools/toolbar/main_panel.h"

namespace {

using namespace Quillmoor;

// Each static that a run changes, changed as a run leaves it, is back as it
// was when the process started after the one reset the fixtures call.
TEST(GameStatics, TheResetPutsBackEverythingARunChanges) {
    eng::Scene scene;
    eng::GameObject* held = scene.createObject("Held");
    Stickman* stickman = scene.createObject("Stickman")->addComponent<Stickman>();
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> asAtStart;
    };
    const Case cases[] = {
        {"a setting", [] { Settings::Gravity = -3; },
         [] { return Settings::Gravity.Value == Settings::Gravity.DefaultValue(); }},
        {"the pointer's flags",
         [] { Input::Down = Input::Hold = Input::Up = Input::IsInputOverUI = true; },
         [] { return !Input::Down && !Input::Hold && !Input::Up && !Input::IsInputOverUI; }},
        {"a pointer-over-interface answer",
         [] { Input::IsPointerOverUI = [](int) { return true; }; },
         [] { return !Input::IsPointerOverUI; }},
        {"the main camera",
         [&] {
             eng::GameObject* view = scene.createObject("Main Camera");
             view->tag = "MainCamera";
             view->addComponent<eng::Camera>();
             view->addComponent<Camera>();
         },
         [] { return Camera::ViewCamera() == nullptr; }},
        {"the grabber's view", [&] { GrabberView::GrabbedObject = [&] { return held; }; },
         [] { return !GrabberView::GrabbedObject; }},
        {"the control panel's view",
         [&] {
             ControlPanelView::ControlledStickman = stickman;
             ControlPanelView::BackArmGrabPressed = ControlPanelView::FrontArmGrabPressed = true;
             ControlPanelView::ItemControlsShown = true;
             ControlPanelView::ShowDropButton = [](bool) {};
         },
         [] {
             return !ControlPanelView::ControlledStickman &&
                    !ControlPanelView::BackArmGrabPressed &&
                    !ControlPanelView::FrontArmGrabPressed &&
                    !ControlPanelView::ItemControlsShown && !ControlPanelView::ShowDropButton;
         }},
        {"the tool bar's switches",
         [] { MainPanel::CameraToolSelected = MainPanel::GrabToolSelected = true; },
         [] { return !MainPanel::CameraToolSelected && !MainPanel::GrabToolSelected; }},
        {"a grab",
         [&] {
             Grabber::GrabbedObject = held;
             Grabber::HasGrabbedSomething = true;
         },
         [] { return !Grabber::GrabbedObject && !Grabber::HasGrabbedSomething; }},
        {"hints dismissed once",
         [] { SpawnPanel::_tapToPlaceMessageShown = SpawnPanel::_wheelTipMessageShown = true; },
         [] { return !SpawnPanel::_tapToPlaceMessageShown && !SpawnPanel::_wheelTipMessageShown; }},
        {"the building tools' hints and drag",
         [] {
             PlankPanel::_messageShown = PlankPanel::IsBuilding = true;
             ScrewJointPanel::_messageShown = PliersPanel::_messageShown = true;
         },
         [] {
             return !PlankPanel::_messageShown && !PlankPanel::IsBuilding &&
                    !ScrewJointPanel::_messageShown && !PliersPanel::_messageShown;
         }},
    };
    for (const Case& c : cases) {
        c.change();
        ASSERT_FALSE(c.asAtStart()) << c.what << ": the change did not take";
        qm::resetGameStatics();
        EXPECT_TRUE(c.asAtStart()) << c.what;
    }
    scene.clear();
}

}  // namespace
