#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/target_joint.h"
#include "engine/render/sprite_renderer.h"
#include "items/handheld/handheld.h"
#include "ragdoll/hands/arm.h"
#include "ragdoll/hands/hand.h"
#include "tests/ragdoll/game_fixture.h"

namespace ragdoll_test {
using namespace Quillmoor;

class KnifeTest : public GameTest {
  protected:
    KnifeTest() : GameTest("qm_knife_test") {}

    // A standing stickman under control that has taken a knife in its front hand.
    Hand& armed() {
        Stickman& s = spawnStickman();
        seconds(1);
        ControlPanelView::ControlledStickman = &s;
        ControlPanelView::FrontArmGrabPressed = true;
        ControlPanelView::ItemControlsShown = true;
        Hand& hand = *s.FrontArm->Hand;
        knife = spawn("Handhelds/Knife", hand.transform().position().xy()).getComponent<Handheld>();
        frames(3);
        return hand;
    }
    Handheld* knife = nullptr;
};

TEST_F(KnifeTest, AHandWhoseGrabButtonIsPressedTakesTheKnifeItTouches) {
    Hand& hand = armed();
    ASSERT_EQ(hand.Handheld.get(), knife);
    EXPECT_EQ(knife->Hand.get(), &hand);
    EXPECT_FALSE(ControlPanelView::FrontArmGrabPressed) << "the press is used up";
    EXPECT_EQ(knife->transform().parent(), &hand._objectHoldPoint->transform());
    ASSERT_TRUE(hand.HandJoint);
    ASSERT_TRUE(hand.HandheldTargetJoint);
    EXPECT_FALSE(hand.HandheldTargetJoint->enabled()) << "idle until aiming";
    ASSERT_FALSE(knife->SpriteRenderers.empty());
    for (const auto& r : knife->SpriteRenderers)
        EXPECT_EQ(r->sortingOrder(), *knife->BackedUpOrder(*r) - 250) << "in front of the body";
    Hand& back = *hand.Stickman->BackArm->Hand;
    EXPECT_FALSE(back.Handheld) << "the back hand's button was not pressed";
    seconds(1);
    EXPECT_LT(distance(knife->transform().position().xy(), hand.transform().position().xy()), 0.4f)
        << "held, not dropped";
}

TEST_F(KnifeTest, AimsTheKnifeAtThePointerThenLetsTheArmFollowItsPoseAgain) {
    Hand& hand = armed();
    ASSERT_EQ(hand.Handheld.get(), knife);
    Arm& arm = *hand.Arm;
    eng::Vec2 aim{4, 1.4f};
    pointerDown(aim);
    frames(1);
    EXPECT_TRUE(arm.IsAiming);
    EXPECT_TRUE(hand.HandheldTargetJoint->enabled());
    EXPECT_FALSE(hand.BodyPart->CopyPoseReferenceRotation) << "the arm goes limp to aim";
    pointerUp();
    bool aimed = false;
    for (int i = 0; i < 120 && arm.IsAiming; ++i) {
        frames(1);
        eng::Vec2 v = aim - arm.ShoulderPoint->transform().position().xy();
        float want = std::atan2(v.y, v.x) * eng::kRad2Deg;
        aimed = aimed || std::fabs(eng::deltaAngle(knife->transform().rotation(), want)) < 3;
    }
    EXPECT_TRUE(aimed) << "the blade turned to the pointer";
    EXPECT_FALSE(arm.IsAiming) << "used once the aim was reached";
    EXPECT_FALSE(hand.HandheldTargetJoint->enabled());
    EXPECT_TRUE(hand.BodyPart->CopyPoseReferenceRotation);
    EXPECT_EQ(hand.Handheld.get(), knife) << "aiming does not let go";
}

TEST_F(KnifeTest, ThrowsTheKnifeTowardsThePointerWithAWindUpAndARelease) {
    Hand& hand = armed();
    ASSERT_EQ(hand.Handheld.get(), knife);
    Arm& arm = *hand.Arm;
    arm.HasStartedThrowing = true;
    eng::Vec2 at{6, 2.5f};
    pointerDown(at);
    frames(1);
    pointerUp();
    EXPECT_TRUE(arm.IsThrowing);
    EXPECT_FALSE(arm.HasStartedThrowing);
    bool woundUp = false;
    for (int i = 0; i < 120 && hand.Handheld; ++i) {
        frames(1);
        woundUp = woundUp || arm.HasReachedShoulder;
    }
    EXPECT_TRUE(woundUp);
    ASSERT_FALSE(hand.Handheld) << "released";
    EXPECT_FALSE(arm.IsThrowing);
    EXPECT_EQ(knife->Hand.get(), nullptr);
    EXPECT_EQ(knife->transform().parent(), nullptr);
    eng::Vec2 release = knife->transform().position().xy();
    EXPECT_GT(knife->RigidBody->velocity().x, 2) << "flying towards the pointer";
    seconds(0.5f);
    EXPECT_GT(knife->transform().position().x, release.x + 0.5f);
    ASSERT_FALSE(knife->SpriteRenderersBackup.empty());
    for (const auto& [r, order] : knife->SpriteRenderersBackup) EXPECT_EQ(r->sortingOrder(), order);
}

}  // namespace ragdoll_test

namespace ragdoll_test {

TEST_F(KnifeTest, TheBackHandHoldsItsKnifeBehindTheBodyAndADropRestoresTheOrder) {
    Stickman& s = spawnStickman();
    seconds(1);
    ControlPanelView::ControlledStickman = &s;
    ControlPanelView::BackArmGrabPressed = true;
    Hand& hand = *s.BackArm->Hand;
    knife = spawn("Handhelds/Knife", hand.transform().position().xy()).getComponent<Handheld>();
    frames(3);
    ASSERT_EQ(hand.Handheld.get(), knife);
    ASSERT_FALSE(knife->SpriteRenderers.empty());
    for (const auto& r : knife->SpriteRenderers)
        EXPECT_EQ(r->sortingOrder(), *knife->BackedUpOrder(*r) - 1350);
    hand.Drop();
    EXPECT_FALSE(hand.Handheld);
    EXPECT_TRUE(hand._isDroppingItem);
    ASSERT_FALSE(knife->SpriteRenderersBackup.empty());
    for (const auto& [r, order] : knife->SpriteRenderersBackup) EXPECT_EQ(r->sortingOrder(), order);
    seconds(1.1f);
    EXPECT_FALSE(hand._isDroppingItem) << "the pause is over";
}

}  // namespace ragdoll_test

#include "tools/spawning/grabber.h"
#include "tools/toolbar/main_panel.h"

namespace ragdoll_test {

// The grabber names the body it grabbed last even after it let go of
// everything at once (its switch went off); that is no reason to stand still.
TEST_F(KnifeTest, TheArmAimsAgainOnceTheGrabberHasLetGoOfEverything) {
    Hand& hand = armed();
    ASSERT_EQ(hand.Handheld.get(), knife);
    eng::GameObject& box = spawn("Environment/Box", {-4, 0.5f});
    seconds(1);
    pointerDown(box.transform().position().xy());
    frames(1);
    ASSERT_EQ(Grabber::GrabbedObject.get(), &box);
    MainPanel::GrabToolSelected = false;
    frames(1);
    pointerUp();
    frames(1);
    MainPanel::GrabToolSelected = true;
    ASSERT_EQ(Grabber::GrabbedObject.get(), &box) << "still named";
    ASSERT_FALSE(Grabber::HasGrabbedSomething);
    pointerDown({4, 1.4f});
    frames(1);
    EXPECT_TRUE(hand.Arm->IsAiming);
    pointerUp();
}

TEST_F(KnifeTest, AHandTornOffWithItsLimbDropsTheKnife) {
    Settings::Violence = 1;
    for (const char* torn : {"Front Hand", "Front Forearm"}) {
        SCOPED_TRACE(torn);
        Hand& hand = armed();
        ASSERT_EQ(hand.Handheld.get(), knife);
        part(*hand.Stickman, torn).TearOff(false);
        EXPECT_FALSE(hand.Handheld);
        EXPECT_FALSE(knife->Hand);
        EXPECT_EQ(knife->transform().parent(), nullptr);
        scene().destroy(&hand.Stickman->gameObject());
        scene().destroy(&knife->gameObject());
        frames(1);
    }
}

}  // namespace ragdoll_test
