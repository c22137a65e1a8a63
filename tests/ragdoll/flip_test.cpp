#include "tests/ragdoll/stickman_fixture.h"

namespace ragdoll_test {
using namespace Quillmoor;

using FlipTest = StickmanTest;

TEST_F(FlipTest, TwoFlipsReturnTheCharacterAndItsPoseToWhereTheyStarted) {
    Stickman& s = spawn();
    seconds(3);
    ASSERT_EQ(s.AllBodyParts.size(), 16u);
    std::vector<AngleLimits> limits;
    for (const auto& p : s.AllBodyParts)
        if (p->_hingeJoint) limits.push_back({joint(*p).lowerAngle(), joint(*p).upperAngle()});
    eng::Transform& hips = part("Hips").transform();
    ASSERT_EQ(limits.size(), 15u) << "every part but the hips turns on a joint";
    float poseScale = s._pose->transform().localScale().x;

    s.Flip();
    EXPECT_TRUE(s.IsTurnedToLeft);
    EXPECT_LT(hips.localScale().x, 0);
    EXPECT_EQ(s._pose->transform().localScale().x, -poseScale);
    std::size_t i = 0;
    for (const auto& p : s.AllBodyParts) {
        if (!p->_hingeJoint) continue;
        EXPECT_EQ(joint(*p).lowerAngle(), -limits[i].max) << p->gameObject().name;
        EXPECT_EQ(joint(*p).upperAngle(), -limits[i].min) << p->gameObject().name;
        EXPECT_TRUE(p->IsJointBusyRotating);
        ++i;
    }
    EXPECT_TRUE(part("Front Foot").transform().mirrored()) << "the whole body turned";
    // Mirrored bodies keep their joints within the mirrored limits; joints
    // that rest on a limit stay busy until they swing inside.
    frames(1);
    for (const auto& p : s.AllBodyParts) {
        if (!p->_hingeJoint) continue;
        float a = joint(*p).jointAngle();
        bool inside = a > joint(*p).lowerAngle() && a < joint(*p).upperAngle();
        EXPECT_EQ(p->IsJointBusyRotating, !inside) << p->gameObject().name;
        EXPECT_GT(a, joint(*p).lowerAngle() - 5) << p->gameObject().name;
        EXPECT_LT(a, joint(*p).upperAngle() + 5) << p->gameObject().name;
    }

    s.Flip();
    EXPECT_FALSE(s.IsTurnedToLeft);
    EXPECT_GT(hips.localScale().x, 0);
    EXPECT_EQ(s._pose->transform().localScale().x, poseScale);
    i = 0;
    for (const auto& p : s.AllBodyParts) {
        if (!p->_hingeJoint) continue;
        EXPECT_EQ(joint(*p).lowerAngle(), limits[i].min) << p->gameObject().name;
        EXPECT_EQ(joint(*p).upperAngle(), limits[i].max) << p->gameObject().name;
        ++i;
    }
    seconds(1);
    EXPECT_EQ(s.ConnectedBodyParts.size(), 16u) << "turning around tears nothing";
}

// A joint whose angle lies outside its new limits stays unbreakable until it
// has swung inside them; after that the same pull tears it.
TEST_F(FlipTest, AJointFarOutsideItsMirroredLimitsStaysWholeUntilItIsInside) {
    Stickman& s = spawn();
    seconds(3);
    BodyPart& foot = part("Front Foot");
    eng::HingeJoint& ankle = joint(foot);
    // Only the ankle may give, so what tears shows when it may.
    part("Front Thigh")._initialTearOffLimit = eng::kInfinity;
    part("Front Shin")._initialTearOffLimit = eng::kInfinity;
    // Limits that the mirrored ones will leave the foot far outside of.
    float angle = ankle.jointAngle();
    ankle.setLowerAngle(angle + 60);
    ankle.setUpperAngle(angle + 100);
    foot.FlipJoint();
    EXPECT_EQ(ankle.breakForce(), eng::kInfinity);
    eng::TargetJoint& yank = pull(foot, foot.transform().position().xy() + eng::Vec2{0, 30});
    bool wasOutside = false;
    for (int i = 0; i < 100 && foot.IsJointBusyRotating; ++i) {
        float a = ankle.jointAngle();
        wasOutside = wasOutside || a < ankle.lowerAngle() || a > ankle.upperAngle();
        frames(1);
        if (foot.IsJointBusyRotating) {
            ASSERT_TRUE(foot._hingeJoint) << "torn while busy";
            EXPECT_EQ(ankle.breakForce(), eng::kInfinity);
        }
    }
    EXPECT_TRUE(wasOutside);
    ASSERT_FALSE(foot.IsJointBusyRotating) << "the limits pulled the foot inside";
    EXPECT_FALSE(foot.IsTornOff);
    yank.setTarget(foot.transform().position().xy() + eng::Vec2{0, 30});
    for (int i = 0; i < 50 && !foot.IsTornOff; ++i) frames(1);
    EXPECT_TRUE(foot.IsTornOff) << "the same pull tears the foot once its joint may break";
    EXPECT_FALSE(connected(s, foot));
}

TEST_F(FlipTest, WithNoTorsoLeftAFlipChangesNothing) {
    Stickman& s = spawn();
    frames(1);
    for (const char* segment : {"Hips", "Navel", "Chest"}) part(segment).IsTornOff = true;
    float scale = part("Hips").transform().localScale().x;
    s.Flip();
    EXPECT_FALSE(s.IsTurnedToLeft);
    EXPECT_EQ(part("Hips").transform().localScale().x, scale);
    EXPECT_FALSE(part("Front Shin").IsJointBusyRotating);
}

}  // namespace ragdoll_test
