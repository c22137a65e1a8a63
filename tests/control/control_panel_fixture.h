#pragma once
#include <string>

#include "control/control_panel.h"
#include "core/services/spawning.h"
#include "engine/util/random.h"
#include "ragdoll/body_part.h"
#include "ragdoll/hands/arm.h"
#include "ragdoll/hands/hand.h"
#include "ragdoll/stickman.h"
#include "tests/tools/main_scene.h"

namespace control_test {
using namespace Quillmoor;

// The main scene with the control panel open and a standing stickman in the
// room, selected by a tap as a user would.
class ControlPanelTest : public tools_test::MainScene {
  protected:
    void SetUp() override {
        MainScene::SetUp();
        eng::Random::seed(1);
    }
    // The scene as the options panel loads it, but with an empty room.
    void start() {
        qm::prepareSession({.headless = true, .dataDir = dir.file("data")});
        qm::loadMainScene();
        Settings::CreateStickmanOnStart = 0;
        frames(2);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    void openPanel() {
        click("ToolBar/ControlPanel");
        frames(1);
    }
    Stickman& spawnStickman(eng::Vec2 at = {0, 0.02f}) {
        auto& s = *SpawnWithStamp("Stickman", at)->getComponent<Stickman>();
        seconds(1.5f);
        return s;
    }
    static BodyPart& part(Stickman& s, const std::string& name) {
        for (const auto& p : s.AllBodyParts)
            if (p && p->gameObject().name == name) return *p;
        throw std::runtime_error("no body part " + name);
    }
    void select(Stickman& s) { tap(part(s, "Chest").transform().position().xy()); }
    // A controlled stickman with the panel open.
    Stickman& controlled() {
        start();
        openPanel();
        Stickman& s = spawnStickman();
        select(s);
        return s;
    }
    // Whether the panel shows the control of that name.
    bool shows(const std::string& name) { return widget("ControlPanel/" + name) != nullptr; }
    // A knife put into the hand while its grab button waits.
    HeldItem* giveKnife(Hand& hand) {
        eng::GameObject* knife =
            SpawnWithStamp("Handhelds/Knife", hand.transform().position().xy());
        frames(3);
        return knife->getComponent<HeldItem>();
    }
    static Hand& hand(Stickman& s, bool back) { return *(back ? s.BackArm : s.FrontArm)->Hand; }
    static ControlPanel& panel() { return *ControlPanel::Instance; }
};

}  // namespace control_test
