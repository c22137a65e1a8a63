#include <functional>

#include "engine/animation/animator.h"
#include "engine/camera/camera_rig.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "tests/control/control_panel_fixture.h"

namespace control_test {

TEST_F(ControlPanelTest, ATapSelectsTheStickmanAndShowsItsControlsAndAMarker) {
    Stickman& s = controlled();
    ASSERT_EQ(ControlPanel::StickmanUnderControl.get(), &s);
    EXPECT_EQ(ControlPanelView::ControlledStickman.get(), &s) << "the hands read the same";
    for (const char* name : {"Freely", "Flip", "MakeCameraChaseStickman", "GrabBack", "GrabFront",
                             "PoseInfluence", "Empty", "005 Sit Down", "014 Lunge"})
        EXPECT_TRUE(shows(name)) << name;
    for (const char* name : {"Upright", "StopCameraChasing", "CancelGrabFront", "DropFront",
                             "SwitchItemPanel", "ThrowFront"})
        EXPECT_FALSE(shows(name)) << name;
    auto* slider = widget("ControlPanel/PoseInfluence")->getComponent<eng::ui::Slider>();
    EXPECT_FLOAT_EQ(slider->value(), s.PoseInfluence);
    ASSERT_TRUE(panel()._pointerInstance) << "a marker over the stickman";
    seconds(1);
    eng::Vec2 head = s.Head->transform().position().xy();
    EXPECT_LT(distance(panel()._pointerInstance->transform().position().xy(), head), 0.01f)
        << "the marker follows the head";
    seconds(1.2f);
    EXPECT_FALSE(panel()._pointerInstance) << "gone after two seconds";
}

// Each case makes the tap land where nothing may be selected.
TEST_F(ControlPanelTest, TapsOnTheDeadTornOffLimbsOrNothingSelectNoOne) {
    struct Case {
        const char* name;
        std::function<eng::Vec2(Stickman&)> prepare;
    };
    const Case cases[] = {
        {"a dead stickman",
         [](Stickman& s) {
             s.Die();
             return part(s, "Chest").transform().position().xy();
         }},
        {"a torn-off foot",
         [this](Stickman& s) {
             BodyPart& foot = part(s, "Front Foot");
             foot.TearOff(false);
             foot.transform().setPosition(eng::Vec2{3, 0.1f});
             frames(1);
             return foot.transform().position().xy();
         }},
        {"empty room",
         [](Stickman&) {
             return eng::Vec2{6, 3};
         }},
    };
    start();
    openPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stickman& s = spawnStickman();
        tap(c.prepare(s));
        EXPECT_FALSE(ControlPanel::StickmanUnderControl);
        EXPECT_FALSE(shows("Flip"));
        scene().destroy(&s.gameObject());
        frames(1);
    }
}

TEST_F(ControlPanelTest, DeathReleasesTheControlAndStopsTheChase) {
    Stickman& s = controlled();
    click("ControlPanel/MakeCameraChaseStickman");
    frames(1);
    eng::CameraRig* rig = eng::CameraRig::instance();
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig->followTargetCount(), static_cast<int>(s.ConnectedBodyParts.size()));
    EXPECT_TRUE(shows("StopCameraChasing"));
    s.Die();
    frames(1);
    EXPECT_FALSE(ControlPanel::StickmanUnderControl);
    EXPECT_EQ(rig->followTargetCount(), 0);
    EXPECT_FALSE(shows("Flip")) << "the controls go";
    EXPECT_FALSE(shows("005 Sit Down")) << "and the previews";
}

TEST_F(ControlPanelTest, ClosingThePanelClearsTheSelectionAndTheGrabFlags) {
    controlled();
    click("ControlPanel/GrabFront");
    click("ControlPanel/GrabBack");
    EXPECT_TRUE(ControlPanel::FrontArmGrabButtonPressed && ControlPanel::BackArmGrabButtonPressed);
    EXPECT_TRUE(shows("CancelGrabFront"));
    click("ToolBar/ControlPanel");
    frames(1);
    EXPECT_FALSE(ControlPanel::StickmanUnderControl);
    EXPECT_FALSE(ControlPanel::FrontArmGrabButtonPressed);
    EXPECT_FALSE(ControlPanel::BackArmGrabButtonPressed);
    EXPECT_FALSE(ControlPanelView::ItemControlsShown);
    EXPECT_FALSE(find("/Canvas/Control Grab Hint")->activeSelf());
    openPanel();
    EXPECT_FALSE(shows("Flip")) << "reopened with nobody selected";
}

TEST_F(ControlPanelTest, AGrabWaitsForTheItemThenOffersDropUseAndThrow) {
    Stickman& s = controlled();
    click("ControlPanel/GrabFront");
    EXPECT_TRUE(shows("CancelGrabFront"));
    EXPECT_FALSE(shows("GrabFront"));
    EXPECT_TRUE(find("/Canvas/Control Grab Hint")->activeSelf());
    HeldItem* knife = giveKnife(hand(s, false));
    ASSERT_EQ(hand(s, false).Handheld.get(), knife);
    EXPECT_FALSE(ControlPanel::FrontArmGrabButtonPressed) << "used up by the pickup";
    EXPECT_TRUE(shows("DropFront"));
    EXPECT_TRUE(shows("SwitchItemPanel")) << "the use button";
    EXPECT_FALSE(find("/Canvas/Control Grab Hint")->activeSelf());
    click("ControlPanel/SwitchItemPanel");
    EXPECT_TRUE(ControlPanelView::ItemControlsShown);
    EXPECT_TRUE(shows("ThrowFront"));
    EXPECT_FALSE(shows("ThrowBack"));
    EXPECT_EQ(panel().CreatureControlsGroup->alpha, 0) << "the stickman's commands give way";
    EXPECT_FALSE(panel().CreatureControlsGroup->interactable);
    click("ControlPanel/SwitchItemPanel");
    click("ControlPanel/DropFront");
    EXPECT_FALSE(hand(s, false).Handheld);
    EXPECT_TRUE(shows("GrabFront"));
    EXPECT_FALSE(shows("SwitchItemPanel")) << "nothing left to use";
}

TEST_F(ControlPanelTest, OneItemInBothHandsHasOneDropAndOneThrowThatActWithBoth) {
    Stickman& s = controlled();
    click("ControlPanel/GrabBack");
    click("ControlPanel/GrabFront");
    HeldItem* knife = giveKnife(hand(s, false));
    ASSERT_EQ(hand(s, false).Handheld.get(), knife);
    ASSERT_EQ(hand(s, true).Handheld.get(), knife) << "one touch, both hands";
    EXPECT_TRUE(shows("DropBack"));
    EXPECT_FALSE(shows("DropFront"));
    click("ControlPanel/SwitchItemPanel");
    EXPECT_TRUE(shows("ThrowBack"));
    EXPECT_FALSE(shows("ThrowFront"));
    click("ControlPanel/ThrowBack");
    EXPECT_TRUE(s.BackArm->HasStartedThrowing && s.FrontArm->HasStartedThrowing);
    click("ControlPanel/SwitchItemPanel");
    click("ControlPanel/DropBack");
    EXPECT_FALSE(hand(s, false).Handheld);
    EXPECT_FALSE(hand(s, true).Handheld);
    EXPECT_TRUE(shows("GrabBack") && shows("GrabFront"));
}

TEST_F(ControlPanelTest, ATornOffArmLosesItsButtonsAndItsItem) {
    Settings::Violence = 1;
    Stickman& s = controlled();
    click("ControlPanel/GrabFront");
    HeldItem* knife = giveKnife(hand(s, false));
    ASSERT_EQ(hand(s, false).Handheld.get(), knife);
    part(s, "Front Forearm").TearOff(false);  // a wound in the chest would kill
    frames(1);
    ASSERT_FALSE(s.IsDead);
    ASSERT_EQ(ControlPanel::StickmanUnderControl.get(), &s);
    EXPECT_FALSE(hand(s, false).Handheld) << "the cut-off hand let go";
    EXPECT_FALSE(knife->IsHeld());
    for (const char* name : {"GrabFront", "DropFront", "CancelGrabFront", "SwitchItemPanel"})
        EXPECT_FALSE(shows(name)) << name;
    EXPECT_TRUE(shows("GrabBack")) << "the other arm keeps its own";
}

TEST_F(ControlPanelTest, ABleedingStickmansPoseInfluenceStaysUnderItsBloodLeft) {
    Stickman& s = controlled();
    widget("ControlPanel/PoseInfluence")->getComponent<eng::ui::Slider>()->setValue(1);
    EXPECT_FLOAT_EQ(s.PoseInfluence, 1);
    for (float left : {0.8f, 0.3f, 0.05f}) {
        SCOPED_TRACE(left);
        // As if bled out evenly down to that share.
        float keep = left * s._initialAmountOfBlood / s.CurrentBlood;
        for (const auto& p : s.AllBodyParts) p->SetBlood(p->BloodLeft() * keep);
        frames(2);
        float ratio = s.CurrentBlood / s._initialAmountOfBlood;
        ASSERT_NEAR(ratio, left, 0.02f);
        EXPECT_LE(widget("ControlPanel/PoseInfluence")->getComponent<eng::ui::Slider>()->value(),
                  ratio + 1e-4f);
        EXPECT_LE(s.PoseInfluence, ratio + 1e-4f) << "the stickman follows the slider";
    }
}

TEST_F(ControlPanelTest, PoseButtonsPlayOnTheStickmanAndTheStandingSwitchFlips) {
    Stickman& s = controlled();
    click("ControlPanel/005 Sit Down");
    EXPECT_EQ(s._animator->currentStateName(0), "005 Sit Down");
    auto* background = widget("ControlPanel/005 Sit Down")->getComponent<eng::ui::Image>();
    EXPECT_EQ(background->color, panel()._selectedPoseBackgroundColor) << "highlighted";
    click("ControlPanel/Freely");
    frames(1);
    EXPECT_FALSE(s.RotatePoseToSurface);
    EXPECT_TRUE(shows("Upright"));
    EXPECT_FALSE(shows("Freely"));
    click("ControlPanel/Upright");
    frames(1);
    EXPECT_TRUE(s.RotatePoseToSurface);
    bool left = s.IsTurnedToLeft;
    click("ControlPanel/Flip");
    EXPECT_NE(s.IsTurnedToLeft, left);
    click("ControlPanel/Empty");
    EXPECT_TRUE(s.HasEmptyPose);
}

}  // namespace control_test

namespace control_test {

TEST_F(ControlPanelTest, TheHintsShowUntilTheirStepIsDoneOnceAndStayAwayAfterARestart) {
    start();
    openPanel();
    eng::GameObject* selectHint = find("/Canvas/Control Select Hint");
    EXPECT_TRUE(selectHint->activeSelf());
    Stickman& s = spawnStickman();
    select(s);
    EXPECT_FALSE(selectHint->activeSelf());
    click("ControlPanel/GrabFront");
    eng::GameObject* grabHint = find("/Canvas/Control Grab Hint");
    EXPECT_TRUE(grabHint->activeSelf());
    giveKnife(hand(s, false));
    EXPECT_FALSE(grabHint->activeSelf()) << "the grab was done";
    click("ControlPanel/SwitchItemPanel");
    EXPECT_TRUE(find("/Canvas/Control Interact Hint")->activeSelf());
    click("ControlPanel/ThrowFront");
    EXPECT_TRUE(find("/Canvas/Control Throw Hint")->activeSelf());
    EXPECT_FALSE(find("/Canvas/Control Interact Hint")->activeSelf());

    click("ToolBar/RestartScene");
    frames(2);
    Settings::CreateStickmanOnStart = 0;
    openPanel();
    EXPECT_FALSE(find("/Canvas/Control Select Hint")->activeSelf()) << "shown once per run";
    Stickman& again = spawnStickman();
    select(again);
    click("ControlPanel/GrabFront");
    EXPECT_FALSE(find("/Canvas/Control Grab Hint")->activeSelf());
}

}  // namespace control_test
