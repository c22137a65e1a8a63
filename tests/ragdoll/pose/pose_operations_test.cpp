#include "engine/animation/animation_player.h"
#include "engine/animation/animator.h"
#include "engine/animation/ik/ik_manager.h"
#include "engine/physics/rigid_body.h"
#include "ragdoll/pose/rotate_to_surface.h"
#include "tests/ragdoll/stickman_fixture.h"

namespace ragdoll_test {
using namespace Quillmoor;

using PoseOperationsTest = StickmanTest;

eng::Transform* findBone(eng::Transform& t, const std::string& name) {
    if (t.gameObject().name == name) return &t;
    for (eng::Transform* c : t.children())
        if (eng::Transform* found = findBone(*c, name)) return found;
    return nullptr;
}

TEST_F(PoseOperationsTest, NextAndPreviousPoseStepThroughTheStatesWithWrapAround) {
    Stickman& s = spawn();
    frames(1);
    const auto& names = s._animatorStatesNames;
    ASSERT_GT(names.size(), 10u);
    s.NextPose();
    EXPECT_EQ(s.currentStateIndex, 1);
    EXPECT_EQ(s._animator->currentStateName(), names[1]);
    EXPECT_FALSE(s.HasEmptyPose);
    s.PreviousPose();
    s.PreviousPose();
    EXPECT_EQ(s.currentStateIndex, static_cast<int>(names.size()) - 1) << "below 0: the last";
    s.NextPose();
    EXPECT_EQ(s.currentStateIndex, 0) << "past the end: Empty";
    EXPECT_EQ(s._animator->currentStateName(), "Empty");
    EXPECT_TRUE(s.HasEmptyPose);
}

TEST_F(PoseOperationsTest, PlayPoseSwitchesTheStabiliserBackOnAndApplyPoseTurnsTheBodyAtOnce) {
    Stickman& s = spawn();
    frames(1);
    s.RotatePoseToSurface = s.RotatePoseToHipsOrNonTornOffPart = false;
    s.PlayPose("008 Arms Raised");
    EXPECT_TRUE(s.RotatePoseToSurface);
    EXPECT_TRUE(s.RotatePoseToHipsOrNonTornOffPart);
    EXPECT_FALSE(s.HasEmptyPose);

    s.ApplyPose("005 Sit Down", 0);
    for (const char* name : {"Front Thigh", "Back Upper Arm", "Hips"}) {
        eng::Transform* bone = findBone(s._pose->transform(), name);
        ASSERT_TRUE(bone) << name;
        EXPECT_NEAR(eng::deltaAngle(part(name).RigidBody->rotation(), bone->rotation()), 0, 1e-3f)
            << name;
    }
}

TEST_F(PoseOperationsTest, ResetPosePutsEverySkeletonTransformBack) {
    Stickman& s = spawn();
    frames(1);
    eng::Transform* thigh = s._pose->transform().find("Hips/Back Thigh");
    eng::Vec3 rest = thigh->localPosition();
    float restAngle = thigh->localRotation();
    thigh->setLocalPosition({1, 2, 3});
    thigh->setLocalRotation(77);
    s.ResetPose();
    EXPECT_EQ(thigh->localPosition(), eng::Vec3(rest.x, rest.y, 0));
    EXPECT_FLOAT_EQ(thigh->localRotation(), restAngle);
}

// The frame learns where the skeleton lies once; a bone gone or added later
// must not leave it placing or following the skeleton as it was.
TEST_F(PoseOperationsTest, TheSkeletonRidesOnTheTorsoAfterItChangesShape) {
    Stickman& s = spawn();
    frames(5);
    eng::Transform& skeleton = s._pose->transform();
    scene.destroy(&skeleton.find("Hips/Navel/Chest/Head")->gameObject());
    eng::GameObject* added = scene.createObject("Added Bone");
    added->transform().setParent(skeleton.find("Hips/Navel"));
    added->transform().setLocalPosition({0, 0, 0});
    frames(20);
    eng::Transform* torso = s.GetTorsoTransformThatIsNotTornOff();
    ASSERT_TRUE(torso);
    EXPECT_NEAR(eng::distance(skeleton.position().xy(), torso->position().xy()), 0, 1e-4f);
    EXPECT_NEAR(eng::distance(added->transform().position().xy(),
                              skeleton.find("Hips/Navel")->position().xy()),
                0, 1e-4f)
        << "the added bone rides along";
    BodyPart& chest = part("Chest");
    EXPECT_FLOAT_EQ(chest.ReferenceAngle,
                    skeleton.find("Hips/Navel/Chest")->rotation() + chest.AngleOffset);
    EXPECT_TRUE(s.HasEmptyPose);
}

TEST_F(PoseOperationsTest, InfluenceGrowsOnlyWhileSupportedAndFollowsTheBloodLeft) {
    Settings::BodyPartsToughness = 1000;  // the landing must not wound and drain blood
    Stickman& s = spawn({0, 6});          // in the air
    frames(5);
    ASSERT_EQ(s.ConnectedBodyParts.size(), 16u);
    for (const auto& p : s.ConnectedBodyParts) EXPECT_EQ(p->Influence, 1) << "kept in free fall";
    seconds(4);  // landed and stood up
    BodyPart& chest = part("Chest");
    EXPECT_NEAR(chest.Influence, s.PoseInfluence, 1e-5f);
    chest.SetBlood(chest._initialAmountOfBlood / 2);
    seconds(2);
    EXPECT_NEAR(chest.Influence, s.PoseInfluence / 2, 0.01f) << "half the blood, half the pull";
}

TEST_F(PoseOperationsTest, TheHandSensorsReportContactButNeverTurnTheHand) {
    Stickman& s = spawn();
    seconds(1);
    EXPECT_TRUE(s._frontHand->IsHand);
    EXPECT_FALSE(s._frontFoot->IsHand);
    EXPECT_FALSE(s._frontHand->IsTouchingSomething) << "hands hang free";
    EXPECT_TRUE(s._frontFoot->IsTouchingSomething);
    EXPECT_TRUE(s._frontFoot->raycastHit) << "the probe sees the floor, not the foot itself";
    s.Die();
    frames(2);
    ASSERT_FALSE(s._frontFoot->_surfacesColliders.empty()) << "the body still stands on the floor";
    EXPECT_FALSE(s._frontFoot->IsTouchingSomething) << "but supports nobody once dead";
}

TEST_F(PoseOperationsTest, ADeadStickmansAttachedPartsStopFollowingTheirPose) {
    Stickman& s = spawn();
    seconds(1);
    s.Die();
    ASSERT_EQ(s.ConnectedBodyParts.size(), 16u);
    for (const auto& p : s.ConnectedBodyParts) EXPECT_FALSE(p->FollowsPose());
}

}  // namespace ragdoll_test
