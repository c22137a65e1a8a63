#include <cmath>

#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/slider_joint.h"
#include "engine/physics/target_joint.h"
#include "items/activator/activator.h"
#include "items/explosives/bomb.h"
#include "items/explosives/grenade.h"
#include "items/explosives/mine.h"
#include "ragdoll/hands/arm.h"
#include "ragdoll/hands/hand.h"
#include "tests/items/explosives/explosives_fixture.h"

namespace explosives_test {
using namespace Quillmoor;

using FuseTest = ExplosivesTest;

TEST_F(FuseTest, APulledGrenadeGoesOffFourSecondsLaterWhateverElseUsesIt) {
    eng::GameObject& object = spawn("Explosives/Grenade", {0, 0.5f});
    eng::Ref<eng::GameObject> grenade(&object);
    seconds(1);
    EXPECT_EQ(explosions().size(), 0u) << "safe while the pin is in";
    Grenade& g = *object.getComponent<Grenade>();
    g.Use();
    frames(2);
    EXPECT_TRUE(g._isRingPulled);
    EXPECT_TRUE(g._pulledRing->activeInHierarchy());
    EXPECT_FALSE(g._insertedRing->activeSelf());
    seconds(1);
    g.Use();  // a second pull during the countdown changes nothing
    seconds(2.8f);
    EXPECT_TRUE(grenade) << "still burning";
    seconds(0.3f);
    EXPECT_FALSE(grenade);
    EXPECT_EQ(explosions().size(), 1u);
}

TEST_F(FuseTest, APinTornOutByForcePullsItToo) {
    eng::GameObject& object = spawn("Explosives/Grenade", {0, 0.5f});
    Grenade& g = *object.getComponent<Grenade>();
    seconds(0.5f);
    g._insertedRing->getComponent<eng::RigidBody>()->addForce({0, 5000}, eng::ForceMode::Impulse);
    frames(3);
    EXPECT_FALSE(g._ringJoint);
    EXPECT_TRUE(g._isRingPulled);
}

TEST_F(FuseTest, AMineUnderACrateGoesOffWhenTheCrateIsLiftedAway) {
    eng::GameObject& mine = spawn("Explosives/Mine", {0, 0.1f});
    eng::Ref<eng::GameObject> left(&mine);
    seconds(1);
    ASSERT_TRUE(left);
    EXPECT_FALSE(mine.getComponent<Mine>()->_isPressed) << "its own plate does not arm it";
    eng::GameObject& crate = spawn("Environment/Box", {0, 1});
    seconds(1);
    ASSERT_TRUE(left);
    EXPECT_TRUE(mine.getComponent<Mine>()->_isPressed);
    crate.getComponent<eng::RigidBody>()->setBodyType(eng::BodyType::Kinematic);
    crate.transform().setPosition(eng::Vec2{0, 4});
    frames(10);
    EXPECT_FALSE(left);
    EXPECT_EQ(explosions().size(), 1u);
}

TEST_F(FuseTest, AMineNeverPressedStaysQuietHoweverItIsCarriedAboutUntilUsed) {
    eng::GameObject& mine = spawn("Explosives/Mine", {0, 0.1f});
    eng::Ref<eng::GameObject> left(&mine);
    seconds(0.5f);
    // Lifted, swung round in circles, turned over and set down again, as by the grabber.
    auto* hold = mine.addComponent<eng::TargetJoint>();
    hold->setMaxForce(400);
    hold->setFrequency(5);
    hold->setDampingRatio(1);
    for (int i = 0; i <= 240; ++i) {
        float a = i * eng::kPi / 60;
        hold->setTarget(eng::Vec2{std::sin(a), 1.5f - std::cos(a)} * (i < 240 ? 1.0f : 0.0f) +
                        eng::Vec2{0, 0.1f});
        frames(1);
    }
    seconds(1);
    scene().destroy(hold);
    seconds(1);
    ASSERT_TRUE(left);
    EXPECT_FALSE(mine.getComponent<Mine>()->_isPressed);
    mine.getComponent<Mine>()->Use();
    frames(1);
    EXPECT_FALSE(left);
}

}  // namespace explosives_test

namespace explosives_test {
using namespace Quillmoor;

// A stickman under control throws the grenade it holds: the throw pulls the pin.
TEST_F(FuseTest, AGrenadeThrownByAStickmanHasItsPinPulled) {
    Stickman& s = spawnStickman();
    seconds(1);
    ControlPanelView::ControlledStickman = &s;
    ControlPanelView::FrontArmGrabPressed = true;
    ControlPanelView::ItemControlsShown = true;
    Hand& hand = *s.FrontArm->Hand;
    eng::GameObject& object = spawn("Explosives/Grenade", hand.transform().position().xy());
    eng::Ref<eng::GameObject> grenade(&object);
    frames(3);
    ASSERT_TRUE(hand.Handheld) << "taken";
    s.FrontArm->HasStartedThrowing = true;
    pointerDown({6, 2.5f});
    frames(1);
    pointerUp();
    for (int i = 0; i < 120 && hand.Handheld; ++i) frames(1);
    ASSERT_FALSE(hand.Handheld) << "thrown";
    frames(1);
    EXPECT_TRUE(object.getComponent<Grenade>()->_isRingPulled);
    seconds(4.1f);
    EXPECT_FALSE(grenade);
}

}  // namespace explosives_test

namespace explosives_test {

// The activator's wire drives explosives like any usable item: the bomb goes
// off, the grenade has its pin pulled.
TEST_F(FuseTest, AnActivatorWiredToABombAndAGrenadeUsesBoth) {
    eng::GameObject& activatorObject = spawn("Handhelds/Activator", {-3, 0.3f});
    eng::GameObject& bombObject = spawn("Explosives/Bomb", {4, 0.3f});
    eng::GameObject& grenadeObject = spawn("Explosives/Grenade", {-8, 0.3f});
    eng::Ref<eng::GameObject> bomb(&bombObject);
    frames(2);
    auto* activator = activatorObject.getComponent<Quillmoor::Activator>();
    activator->Wire(*bombObject.getComponent<Quillmoor::Bomb>());
    activator->Wire(*grenadeObject.getComponent<Quillmoor::Grenade>());
    EXPECT_EQ(bombObject.getComponent<Quillmoor::Bomb>()->WireCode(), activator->WireCode());
    activator->Use();
    frames(2);
    EXPECT_FALSE(bomb);
    EXPECT_TRUE(grenadeObject.getComponent<Quillmoor::Grenade>()->_isRingPulled);
}

}  // namespace explosives_test
