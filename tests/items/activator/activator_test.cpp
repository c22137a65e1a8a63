#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/physics/slider_joint.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/util/log.h"
#include "items/activator/activator.h"
#include "ragdoll/hands/arm.h"
#include "tests/items/firearms/firearm_fixture.h"
#include "tools/toolbar/main_panel.h"

namespace items_test {
using namespace Quillmoor;

// A wired item whose use fails.
class FailingUsable : public eng::Component, public IUsable {
    QM_COMPONENT(FailingUsable)
  public:
    std::optional<std::string> Code;
    const std::optional<std::string>& WireCode() const override { return Code; }
    void SetWireCode(std::optional<std::string> code) override { Code = std::move(code); }
    void Use() override { throw std::runtime_error("jammed"); }
};
QM_COMPONENT_TYPE(FailingUsable, 0, (void)f);

class ActivatorTest : public FirearmTest {
  protected:
    ActivatorTest() : FirearmTest("qm_activator_test") {}

    // An activator floating with its wire tip over `item`, so that it wires it.
    Activator& touching(eng::GameObject& item) {
        eng::Vec2 at = item.transform().position().xy() - eng::Vec2{0.18f, 0};
        Activator& a = *spawn("Handhelds/Activator", at).getComponent<Activator>();
        a.getComponent<eng::RigidBody>()->setGravityScale(0);
        frames(3);
        return a;
    }
    // An activator lying on the floor.
    Activator& lonely(eng::Vec2 at) {
        Activator& a = *spawn("Handhelds/Activator", at).getComponent<Activator>();
        seconds(1);
        return a;
    }
    // The user drags the button down with the grabber and lets go.
    // `each` runs after every frame of it.
    void press(Activator& a, float holdSeconds, const std::function<void()>& each) {
        MainPanel::GrabToolSelected = true;
        eng::Vec2 button = a._sliderJoint->transform().position().xy();
        pointerDown(button);
        frames(1);
        pointerAt(button - eng::Vec2{0, 0.5f});
        for (int i = 0; i < static_cast<int>(holdSeconds / kFrame); ++i) {
            frames(1);
            each();
        }
        pointerUp();
    }
};

TEST_F(ActivatorTest, ItsCodeIsMadeOnceAsANumberBetweenZeroAndTwo) {
    Activator& a = lonely({0, 1});
    ASSERT_TRUE(a.WireCode());
    float value = std::stof(*a.WireCode());
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 2);
    Activator& b = lonely({2, 1});
    EXPECT_NE(a.WireCode(), b.WireCode()) << "each activator has its own";
}

// The guns lie side by side so that one activator's tip touches both.
TEST_F(ActivatorTest, TouchingTwoGunsWiresBothAndAPressFiresThemInOrder) {
    Firearm& pistol = gun("Handhelds/Firearms/Pistol", {0.22f, 2.05f}, 90);
    Firearm& shotgun = gun("Handhelds/Firearms/Shotgun", {0.22f, 1.95f}, 90);
    Activator& a = touching(pistol.gameObject());
    EXPECT_EQ(pistol.WireCode(), a.WireCode());
    EXPECT_EQ(shotgun.WireCode(), a.WireCode());
    EXPECT_LT(a._lerp, 0.1f) << "the light flashed red";
    EXPECT_GT(a._light->color.r, 0.9f);
    EXPECT_LT(a._light->color.g, 0.2f);
    ASSERT_EQ(a.Usables.size(), 2u);
    EXPECT_EQ(a.Usables[0].get(), &pistol) << "in the order of the scene";
    EXPECT_EQ(a.Usables[1].get(), &shotgun);
    a.getComponent<eng::RigidBody>()->setGravityScale(1);
    seconds(1.5f);
    ASSERT_TRUE(pistol.ShotProjectiles.empty() && shotgun.ShotProjectiles.empty())
        << "nothing fires before the press";

    int order = 0;  // +1: the pistol's bullet came first
    press(a, 0.1f, [&] {
        if (order || pistol.ShotProjectiles.empty() || shotgun.ShotProjectiles.empty()) return;
        order = pistol.ShotProjectiles[0]->rootIndex() < shotgun.ShotProjectiles[0]->rootIndex()
                    ? 1
                    : -1;
    });
    EXPECT_EQ(order, 1) << "both fired, in the order of the list";
    EXPECT_EQ(pistol.ShotProjectiles.size(), 1u) << "one press, one shot: toggle mode";
    EXPECT_EQ(shotgun.ShotProjectiles.size(), 7u);
}

TEST_F(ActivatorTest, WiringAGunToASecondActivatorTakesItFromTheFirst) {
    Firearm& pistol = gun("Handhelds/Firearms/Pistol", {-2, 3});
    Firearm& shotgun = gun("Handhelds/Firearms/Shotgun", {2, 3});
    Activator& first = touching(pistol.gameObject());
    shotgun.SetWireCode(first.WireCode());  // as a placed blueprint gives it back
    Activator::UpdateAllWiredLists();
    ASSERT_EQ(first.Usables.size(), 2u);
    Activator& second = touching(shotgun.gameObject());
    EXPECT_EQ(shotgun.WireCode(), second.WireCode());
    ASSERT_EQ(first.Usables.size(), 1u) << "the shotgun left the first activator";
    EXPECT_EQ(first.Usables[0].get(), &pistol);
    ASSERT_EQ(second.Usables.size(), 1u);
    EXPECT_EQ(second.Usables[0].get(), &shotgun);
    first.Use();
    EXPECT_EQ(pistol.ShotProjectiles.size(), 1u);
    EXPECT_TRUE(shotgun.ShotProjectiles.empty());
}

TEST_F(ActivatorTest, ASingleWireActivatorKeepsItsFirstItem) {
    Firearm& pistol = gun("Handhelds/Firearms/Pistol", {0.22f, 2.05f}, 90);
    Firearm& shotgun = gun("Handhelds/Firearms/Shotgun", {0.22f, 1.95f}, 90);
    eng::GameObject& a = spawn("Handhelds/Activator", {0.04f, 2.0f});
    a.getComponent<Activator>()->SingleWire = true;
    a.getComponent<eng::RigidBody>()->setGravityScale(0);
    frames(3);
    Activator& single = *a.getComponent<Activator>();
    ASSERT_EQ(single.Usables.size(), 1u);
    EXPECT_NE(pistol.WireCode() == single.WireCode(), shotgun.WireCode() == single.WireCode())
        << "one of the two touched guns, not both";
}

TEST_F(ActivatorTest, ActivatorsNeverWireEachOther) {
    Activator& a = lonely({0, 3});
    Activator& b = touching(a.gameObject());
    EXPECT_NE(a.WireCode(), b.WireCode());
    EXPECT_TRUE(a.Usables.empty());
    EXPECT_TRUE(b.Usables.empty());
}

TEST_F(ActivatorTest, GoneAndFailingItemsAreDroppedWithAWarningAndTheOthersStillFire) {
    Firearm& pistol = gun("Handhelds/Firearms/Pistol", {-2, 3});
    auto* jammed = scene().createObject("Jammed")->addComponent<FailingUsable>();
    Firearm& rifle = gun("Handhelds/Firearms/Automatic Rifle", {2, 3});
    Activator& a = lonely({0, 1});
    pistol.SetWireCode(a.WireCode());
    jammed->SetWireCode(a.WireCode());
    rifle.SetWireCode(a.WireCode());
    a.UpdateWiredList();
    ASSERT_EQ(a.Usables.size(), 3u);
    scene().destroy(&pistol.gameObject());
    frames(1);
    std::vector<std::string> warnings;
    eng::setLogSink([&](eng::LogLevel level, const std::string& line) {
        if (level == eng::LogLevel::Warning) warnings.push_back(line);
    });
    a.Use();
    eng::setLogSink(nullptr);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[1].find("jammed"), std::string::npos) << warnings[1];
    EXPECT_EQ(rifle.ShotProjectiles.size(), 1u) << "the last item is still used";
    EXPECT_EQ(a.Usables.size(), 1u);
}

TEST_F(ActivatorTest, LandingOnTheFloorDoesNotPressTheButton) {
    Firearm& pistol = gun("Handhelds/Firearms/Pistol", {-3, 3});
    Activator& a = *spawn("Handhelds/Activator", {0, 2}).getComponent<Activator>();
    pistol.SetWireCode(a.WireCode());
    a.UpdateWiredList();
    seconds(1.5f);
    ASSERT_LT(a.transform().position().y, 0.2f) << "landed";
    EXPECT_TRUE(pistol.ShotProjectiles.empty());
}

// Held by a stickman under control, the activator is used when the arm's aim
// is reached, as any held item is.
TEST_F(ActivatorTest, AStickmanHoldingItPressesItByAimingIt) {
    Firearm& pistol = gun("Handhelds/Firearms/Pistol", {6, 3});
    Stickman& s = spawnStickman({-2, 0.02f});
    seconds(1);
    ControlPanelView::ControlledStickman = &s;
    ControlPanelView::FrontArmGrabPressed = true;
    ControlPanelView::ItemControlsShown = true;
    Hand& hand = *s.FrontArm->Hand;
    Activator& a =
        *spawn("Handhelds/Activator", hand.transform().position().xy()).getComponent<Activator>();
    frames(3);
    ASSERT_EQ(a.Hand.get(), &hand);
    pistol.SetWireCode(a.WireCode());
    Activator::UpdateAllWiredLists();
    pointerDown({0, 2});
    frames(1);
    pointerUp();
    for (int i = 0; i < 120 && pistol.ShotProjectiles.empty(); ++i) frames(1);
    EXPECT_EQ(pistol.ShotProjectiles.size(), 1u);
}

TEST_F(ActivatorTest, MovingItByCodeDoesNotPressTheButton) {
    Firearm& pistol = gun("Handhelds/Firearms/Pistol", {-3, 3});
    Activator& a = lonely({0, 1});
    pistol.SetWireCode(a.WireCode());
    a.UpdateWiredList();
    for (float x : {3.0f, -1.0f, 5.0f}) {
        a.transform().setPosition(eng::Vec2{x, 1.5f});
        seconds(1);
    }
    EXPECT_TRUE(pistol.ShotProjectiles.empty());
}

struct ButtonCase {
    bool toggleMode;
    float holdSeconds;
    int minShots, maxShots;
};

class ActivatorButtonTest : public ActivatorTest,
                            public ::testing::WithParamInterface<ButtonCase> {};

// Held down, a toggle-mode button fires once; otherwise it uses the rifle
// every frame and the rifle's fire rate sets the pace.
TEST_P(ActivatorButtonTest, HoldingTheButtonDown) {
    const ButtonCase& c = GetParam();
    Firearm& rifle = gun("Handhelds/Firearms/Automatic Rifle", {3, 3});
    Activator& a = lonely({0, 1});
    a._toggleMode = c.toggleMode;
    rifle.SetWireCode(a.WireCode());
    a.UpdateWiredList();
    std::vector<eng::Ref<eng::GameObject>> fired;
    press(a, c.holdSeconds, [&] {
        for (const auto& p : rifle.ShotProjectiles)
            if (std::find(fired.begin(), fired.end(), p) == fired.end()) fired.push_back(p);
    });
    EXPECT_GE(static_cast<int>(fired.size()), c.minShots);
    EXPECT_LE(static_cast<int>(fired.size()), c.maxShots);
}

INSTANTIATE_TEST_SUITE_P(Modes, ActivatorButtonTest,
                         ::testing::Values(ButtonCase{true, 1.0f, 1, 1},
                                           ButtonCase{false, 1.0f, 8, 11}));

}  // namespace items_test
