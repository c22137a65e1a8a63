#include "engine/animation/animator.h"
#include "ragdoll/pose/animator_event.h"
#include "tests/ragdoll/stickman_fixture.h"

namespace ragdoll_test {
using namespace Quillmoor;

using KnockoutTest = StickmanTest;

TEST_F(KnockoutTest, AKnockedOutStickmanGoesLimpAndRegainsItsPoseAfterTheTime) {
    Stickman& s = spawn();
    seconds(1);
    s.PlayPose("009 Fighting Stance");
    seconds(1);
    s.Knockout(2);
    EXPECT_TRUE(s.HasEmptyPose);
    ASSERT_EQ(s.ConnectedBodyParts.size(), 16u);
    for (const auto& p : s.ConnectedBodyParts) EXPECT_FALSE(p->CopyPoseReferenceRotation);
    seconds(1.9f);
    EXPECT_LT(part("Head").transform().position().y, 0.8f) << "collapsed";
    seconds(0.2f);
    ASSERT_EQ(s.ConnectedBodyParts.size(), 16u);
    for (const auto& p : s.ConnectedBodyParts) {
        EXPECT_TRUE(p->CopyPoseReferenceRotation) << p->gameObject().name;
        EXPECT_LT(p->Influence, 0.1f) << "influence grows back from nothing";
    }
    seconds(8);
    EXPECT_GT(part("Head").transform().position().y, 1.6f) << "up again";
    EXPECT_NEAR(part("Chest").transform().rotation(), 0, 5);
}

TEST_F(KnockoutTest, ASecondKnockoutCancelsTheFirstsRecovery) {
    Stickman& s = spawn();
    seconds(1);
    s.Knockout(0.5f);
    seconds(0.2f);
    s.Knockout(3);
    seconds(1);
    ASSERT_EQ(s.ConnectedBodyParts.size(), 16u);
    for (const auto& p : s.ConnectedBodyParts)
        EXPECT_FALSE(p->CopyPoseReferenceRotation) << "still out: the first wait was dropped";
}

TEST_F(KnockoutTest, ForcedInfluenceFromAClipEventHoldsForItsTimeAndShowsTheEmptyPose) {
    Stickman& s = spawn();
    seconds(1);
    s.PlayPose("001 Stand");
    auto* events = s._pose->getComponent<AnimatorEvent>();
    ASSERT_TRUE(events);
    events->FreezeBodyPartsInfluence("2-0.5");
    EXPECT_TRUE(s.HasEmptyPose);
    seconds(1.9f);
    ASSERT_EQ(s.ConnectedBodyParts.size(), 16u);
    for (const auto& p : s.ConnectedBodyParts) {
        EXPECT_TRUE(p->HasForcedInfluence);
        EXPECT_EQ(p->ForcedInfluence, 0.5f);
    }
    seconds(0.2f);
    ASSERT_EQ(s.ConnectedBodyParts.size(), 16u);
    for (const auto& p : s.ConnectedBodyParts) EXPECT_FALSE(p->HasForcedInfluence);
}

TEST(TimeAndInfluenceText, ReadsTwoNumbersWithADecimalPointAndRefusesAnythingElse) {
    TimeAndInfluence t = ParseTimeAndInfluence("2-0.5");
    EXPECT_EQ(t.time, 2);
    EXPECT_EQ(t.influence, 0.5f);
    EXPECT_EQ(ParseTimeAndInfluence("0.25-1").time, 0.25f);
    for (const char* bad : {"", "2", "2-", "-0.5", "2,5-1", "a-b", "2-0.5x"})
        EXPECT_THROW(ParseTimeAndInfluence(bad), std::invalid_argument) << bad;
}

TEST_F(KnockoutTest, AClipEventKnocksOutThroughTheAnimator) {
    Stickman& s = spawn();
    seconds(1);
    s.PlayPose("013 Faint");
    seconds(0.6f);
    EXPECT_TRUE(s._animator->isInState("Empty")) << "the faint's knockout plays the empty pose";
    ASSERT_EQ(s.ConnectedBodyParts.size(), 16u);
    for (const auto& p : s.ConnectedBodyParts) EXPECT_FALSE(p->CopyPoseReferenceRotation);
}

}  // namespace ragdoll_test
