#include <nlohmann/json.hpp>

#include "core/services/ignore_collision_between_children.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "tests/ragdoll/stickman_fixture.h"

namespace ragdoll_test {
using namespace Quillmoor;

using StickmanAssemblyTest = StickmanTest;

TEST_F(StickmanAssemblyTest, TheTemplateBuildsAWholeBodyThatSharesItsBloodBySpriteArea) {
    Stickman& s = spawn();
    ASSERT_EQ(s.AllBodyParts.size(), 16u);
    EXPECT_EQ(s.ConnectedBodyParts.size(), s.AllBodyParts.size());
    for (const char* name : {"Hips", "Navel", "Chest", "Head", "Back Upper Arm", "Front Forearm",
                             "Back Hand", "Front Thigh", "Back Shin", "Front Foot"}) {
        BodyPart& p = part(name);
        EXPECT_EQ(p.gameObject().tag, "Stickman") << name;
        EXPECT_TRUE(p.RigidBody) << name;
        EXPECT_EQ(p.Stickman.get(), &s) << name;
        EXPECT_EQ(static_cast<bool>(p._hingeJoint), std::string(name) != "Hips") << name;
    }
    // Only the head: a stickman lives on without a limb until it bleeds out.
    for (const auto& ref : s.AllBodyParts)
        EXPECT_EQ(ref->IsVital, ref->gameObject().name == "Head") << ref->gameObject().name;

    // Each share is the even share scaled by sixteen times the sprite's area.
    const float even = Settings::HumanInitialBloodAmount / 16.0f;
    float sum = 0;
    for (const auto& ref : s.AllBodyParts) {
        auto* sprite = ref->gameObject().getComponent<eng::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr) << ref->gameObject().name;
        eng::Vec2 size = sprite->bounds().size() *
                         (1 / stickmanObject->transform().localScale().x);  // before the resize
        EXPECT_NEAR(ref->_initialAmountOfBlood, even * size.x * size.y * 16, 0.5f)
            << ref->gameObject().name;
        EXPECT_EQ(ref->BloodLeft(), ref->_initialAmountOfBlood);
        sum += ref->BloodLeft();
    }
    EXPECT_NEAR(s._initialAmountOfBlood, sum, 0.01f);
    EXPECT_NEAR(sum, Settings::HumanInitialBloodAmount, 0.1f * Settings::HumanInitialBloodAmount)
        << "sprites average about a sixteenth of a square unit";
    frames(1);
    EXPECT_NEAR(s.CurrentBlood, sum, 0.01f);
    EXPECT_FALSE(s.IsDead);
}

TEST_F(StickmanAssemblyTest, EachCharacterGetsItsOwnSizeWithinAQuarterOfTheTemplate) {
    float smallest = 10, largest = 0;
    for (int i = 0; i < 20; ++i) {
        eng::Vec3 scale = spawn({i * 2.0f - 19, 0.02f}).transform().localScale();
        EXPECT_EQ(scale.x, scale.y);
        EXPECT_EQ(scale.z, 1);
        smallest = std::min(smallest, scale.x);
        largest = std::max(largest, scale.x);
    }
    EXPECT_GE(smallest, 1);
    EXPECT_LE(largest, 1.25f);
    EXPECT_GT(largest - smallest, 0.05f) << "sizes differ";
}

TEST_F(StickmanAssemblyTest, BodyPartsNeverCollideWithEachOtherAndThePoseSkeletonIsRecorded) {
    Stickman& s = spawn();
    auto colliders = stickmanObject->getComponentsInChildren<eng::Collider>(true);
    ASSERT_EQ(colliders.size(), 16u);
    for (std::size_t i = 0; i < colliders.size(); ++i)
        for (std::size_t j = i + 1; j < colliders.size(); ++j)
            EXPECT_TRUE(eng::Physics::getIgnoreCollision(*colliders[i], *colliders[j]));
    EXPECT_TRUE(s._ignoreCollisionBetweenChildren);

    ASSERT_TRUE(s._pose);
    ASSERT_EQ(s.IKs.size(), 5u) << "the hips and the handle of each limb's solver";
    EXPECT_EQ(s.IKs[0]->name, "Hips");
    EXPECT_EQ(s.IKs[4]->name, "Front Leg IK");
    EXPECT_EQ(s._defaultPoseProperties.size(), 21u)
        << "the skeleton's root, its 16 bones and 4 handles";
    ASSERT_EQ(s.AllBodyParts.size(), 16u);
    for (const auto& ref : s.AllBodyParts) {
        ASSERT_TRUE(ref->_reference) << ref->gameObject().name;
        EXPECT_EQ(ref->_reference->name, ref->gameObject().name);
    }
    ASSERT_GT(s._animatorStatesNames.size(), 10u);
    EXPECT_EQ(s._animatorStatesNames[0], "Empty");
    EXPECT_EQ(s._animatorStatesNames[5], "005 Sit Down");
    EXPECT_NEAR(s.OriginalScale, 3, 1e-4f) << "the hips' own scale is the root's business";
}

TEST_F(StickmanAssemblyTest, EyesOpenOnlyWhenTheSettingsGiveStickmenEyes) {
    for (float eyes : {1.0f, 0.0f}) {
        Settings::StickmansHaveEyes = eyes;
        Stickman& s = spawn();
        ASSERT_TRUE(s.Eye);
        EXPECT_EQ(s.Eye->activeSelf(), eyes > 0);
    }
}

TEST_F(StickmanAssemblyTest, ThePoseSkeletonRidesOnTheLowestTorsoSegmentStillOn) {
    Stickman& s = spawn({0, 1});
    s.RotatePoseToSurface = false;  // the stabiliser would turn it upright
    seconds(1);
    eng::Transform& pose = s._pose->transform();
    eng::Transform& hips = part("Hips").transform();
    EXPECT_NEAR(distance(pose.position().xy(), hips.position().xy()), 0, 1e-4f);
    EXPECT_NEAR(eng::deltaAngle(pose.rotation(), hips.rotation()), 0, 1e-3f);
    EXPECT_TRUE(s._pose->activeSelf());

    for (const char* segment : {"Hips", "Navel", "Chest"}) part(segment).IsTornOff = true;
    frames(1);
    EXPECT_EQ(s.GetTorsoTransformThatIsNotTornOff(), nullptr);
    EXPECT_FALSE(s._pose->activeSelf()) << "nothing to ride on";
    part("Chest").IsTornOff = false;
    frames(1);
    EXPECT_EQ(s.GetTorsoTransformThatIsNotTornOff(), &part("Chest").transform());
    EXPECT_TRUE(s._pose->activeSelf());
    EXPECT_NEAR(
        distance(s._pose->transform().position().xy(), part("Chest").transform().position().xy()),
        0, 1e-4f);
}

TEST_F(StickmanAssemblyTest, ADraggedLimbGoesLimpWhileTheRestOfTheBodyKeepsItsPose) {
    Stickman& s = spawn();
    frames(1);
    eng::GameObject* hand = &part("Front Hand").gameObject();
    GrabberView::GrabbedObject = [hand] { return hand; };
    s.IsGrabbedByTool = true;
    float armBefore = part("Front Forearm").Influence, bodyBefore = part("Head").Influence;
    frames(2);
    // On top of what every part gains or loses while held, the dragged arm loses ten times
    // the influence speed.
    float bodyChange = part("Head").Influence - bodyBefore;
    ASSERT_EQ(s.FrontArmParts.size(), 3u);
    for (const auto& p : s.FrontArmParts)
        EXPECT_NEAR(p->Influence, armBefore + bodyChange - 2 * 10 * kFrame, 1e-4f)
            << p->gameObject().name;
    for (const char* name : {"Back Hand", "Front Foot"})
        EXPECT_EQ(part(name).Influence, part("Head").Influence) << name;
    frames(10);
    // Limp: what the standing feet give back each frame is taken again the next.
    EXPECT_NEAR(part("Front Upper Arm").Influence, 0, 1.01f * kFrame);
    s.IsGrabbedByTool = false;
    part("Front Upper Arm").Influence = 1;
    frames(1);
    EXPECT_GT(part("Front Upper Arm").Influence, 0.9f) << "let go";
}

TEST_F(StickmanAssemblyTest, ThePelvisJointMovesToTheNavelJointsPivot) {
    // A torso whose hips has a joint of its own onto the navel.
    nlohmann::json node = R"({
      "name": "Torso",
      "components": [{"type": "Stickman", "fields": {
          "_hipsJointBreaker": "~/Chest/Navel/Hips", "_navelJointBreaker": "~/Chest/Navel"}}],
      "children": [{
        "name": "Chest", "position": [0, 1.5],
        "components": [{"type": "RigidBody"}, {"type": "BodyPart"}],
        "children": [{
          "name": "Navel", "position": [0, -0.3],
          "components": [{"type": "RigidBody"}, {"type": "BodyPart"},
                         {"type": "HingeJoint", "fields": {"connectedBody": "..",
                                                           "anchor": [0, 0.1]}}],
          "children": [{
            "name": "Hips", "position": [0.05, -0.3],
            "components": [{"type": "RigidBody"}, {"type": "BodyPart"},
                           {"type": "HingeJoint", "fields": {"connectedBody": "..",
                                                             "anchor": [0, 0.12]}}]
          }]
        }]
      }]
    })"_json;
    eng::GameObject* torso = eng::Templates::build(scene, node, "test");
    scene.activateTree(*torso);
    eng::Transform& navel = *torso->transform().find("Chest/Navel");
    eng::Transform& hips = *navel.find("Hips");
    auto* navelJoint = navel.gameObject().getComponent<eng::HingeJoint>();
    auto* hipsJoint = hips.gameObject().getComponent<eng::HingeJoint>();
    eng::Vec2 pivot = navel.transformPoint(navelJoint->anchor());
    EXPECT_NEAR(distance(hips.transformPoint(hipsJoint->anchor()), pivot), 0, 1e-5f);
    EXPECT_NEAR(distance(navel.transformPoint(hipsJoint->connectedAnchor()), pivot), 0, 1e-5f);
    EXPECT_FALSE(hipsJoint->autoConfigureConnectedAnchor());
}

}  // namespace ragdoll_test
