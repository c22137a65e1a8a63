#include "engine/physics/box_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/target_joint.h"
#include "ragdoll/hands/arm.h"
#include "ragdoll/hands/hand.h"
#include "ragdoll/pose/rotate_to_surface.h"
#include "tests/ragdoll/stickman_fixture.h"

namespace ragdoll_test {
using namespace Quillmoor;

using GrabTest = StickmanTest;

// Held up off the floor, a hand grabs the box it touches; set down on its
// feet again, the stickman lets go.
TEST_F(GrabTest, AHandOfAStickmanHeldInTheAirGrabsWhatItTouchesAndLetsGoOnItsFeet) {
    Stickman& s = spawn();
    seconds(1);
    Hand& hand = *s.FrontArm->Hand;
    auto& lift = pull(part("Head"), part("Head").transform().position().xy() + eng::Vec2{0, 1});
    s.IsGrabbedByTool = true;
    seconds(1);
    ASSERT_FALSE(s._frontFoot->IsTouchingSomething) << "in the air";
    EXPECT_FALSE(hand._grabJoint) << "nothing touched yet";
    eng::GameObject* box = scene.createObject("Box");
    box->transform().setPosition(hand.transform().position().xy() + eng::Vec2{0.12f, 0});
    box->addComponent<eng::RigidBody>()->setGravityScale(0);
    box->addComponent<eng::BoxCollider>()->setSize({0.15f, 0.15f});
    seconds(0.3f);
    ASSERT_TRUE(hand._grabJoint) << "grabbed";
    EXPECT_EQ(hand._grabJoint->connectedBody().get(), box->getComponent<eng::RigidBody>());

    scene.destroy(&lift);
    s.IsGrabbedByTool = false;
    seconds(3);
    EXPECT_FALSE(hand._grabJoint) << "let go once a foot stands";
}

TEST_F(GrabTest, AStickmanStandingOnTheFloorGrabsNothing) {
    Stickman& s = spawn();
    seconds(1);
    Hand& hand = *s.FrontArm->Hand;
    eng::GameObject* box = scene.createObject("Box");
    box->transform().setPosition(hand.transform().position().xy() + eng::Vec2{0.12f, 0});
    box->addComponent<eng::RigidBody>()->setGravityScale(0);
    box->addComponent<eng::BoxCollider>()->setSize({0.15f, 0.15f});
    seconds(0.5f);
    EXPECT_FALSE(hand._grabJoint);
}

}  // namespace ragdoll_test
