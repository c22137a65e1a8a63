/*
 * Runs small scenes with joints in them and checks where the bodies end up. A test places boxes
 * with the fixture's box(), adds a joint to one, sets it up, connects it to another box or leaves
 * it pinned to the world, and steps the scene before it checks poses. Break tests also put a
 * BreakListener on the joint's object, which records the load while the joint still exists. The
 * parameterised suites keep settings and expectations in case structs, so their test bodies stay
 * the same for every case.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "engine/physics/distance_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/relative_joint.h"
#include "engine/physics/slider_joint.h"
#include "engine/physics/spring_joint.h"
#include "engine/physics/target_joint.h"
#include "engine/physics/wheel_joint.h"
#include "engine/scene/fields.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/case_names.h"

namespace physics_test {
using namespace eng;

// Remembers the joint breaks its object heard of, and the load each broke under.
class BreakListener final : public Component {
    QM_COMPONENT(BreakListener)
  public:
    std::vector<Joint*> broken;
    float force = 0, torque = 0;
    // Copies the load during the callback, because a broken joint is destroyed soon after. From
    // then on the pointers in broken may be compared but not followed.
    void onJointBreak(Joint& j) override {
        broken.push_back(&j);
        force = j.reactionForce().magnitude();
        // The sign only tells the turning direction. Without fabs a torque of -50 would not count
        // as above a limit of 20.
        torque = std::fabs(j.reactionTorque());
    }
};
QM_COMPONENT_TYPE(BreakListener, eng::ExecutionOrder::Default);

using JointTest = PhysicsTest;

// Drops two hinged boxes and checks that they settle flat and in line with the pin intact. B's
// anchor (-0.5, 0), turned by 35 degrees, lands on A's right end at (0.5, 2), so the hinge starts
// unstretched.
TEST_F(JointTest, HingedPairDroppedOnFloorRestsOnIt) {
    floorAt(0);
    GameObject* a = box("A", {0, 2}, {1, 0.4f});
    // B hangs off A's right end, turned up by 35 degrees.
    GameObject* b = box("B", Vec2{0.5f, 2} + rotate({0.5f, 0}, 35), {1, 0.4f});
    b->transform().setRotation(35);
    auto* hinge = b->addComponent<HingeJoint>();
    hinge->setAnchor({-0.5f, 0});
    hinge->setConnectedBody(&body(a));
    runSeconds(4);
    for (GameObject* o : {a, b}) {
        EXPECT_NEAR(o->transform().position().y, 0.2f, 0.03f) << o->name;
        EXPECT_NEAR(body(o).velocity().magnitude(), 0, 0.05f) << o->name;
    }
    Vec2 pinOnB = b->transform().transformPoint(hinge->anchor());
    Vec2 pinOnA = a->transform().transformPoint(hinge->connectedAnchor());
    EXPECT_LT(distance(pinOnA, pinOnB), 0.01f);
    // Half of each length gives 0.5 + 0.5 = 1, which holds only if the pair lies straight; a fold
    // at the hinge brings the centres closer.
    EXPECT_NEAR(distance(a->transform().position().xy(), b->transform().position().xy()), 1, 0.02f);
}

struct BreakCase {
    float breakForce, breakTorque;
    bool breaks;
};

std::string limitName(const char* what, float limit) {
    return std::isinf(limit) ? "" : what + std::to_string(std::lround(limit));
}
// Uses letters and digits only, as googletest requires of parameter names: {50, kInfinity, true}
// gives "Force50Breaks", and two infinite limits that hold give "UnbreakableHolds".
std::string caseName(const BreakCase& c) {
    std::string limits = limitName("Force", c.breakForce) + limitName("Torque", c.breakTorque);
    return (limits.empty() ? "Unbreakable" : limits) + (c.breaks ? "Breaks" : "Holds");
}
void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << caseName(c);
}

class JointBreakTest : public PhysicsTest, public ::testing::WithParamInterface<BreakCase> {};

// A 10 kg weight hangs from a fixed joint at its top-left corner: about 100 N
// and 50 N·m of load.
TEST_P(JointBreakTest, BreaksOnlyWhenLoadExceedsLimit) {
    BreakCase c = GetParam();
    GameObject* ceiling = box("Ceiling", {0, 5}, {4, 1}, BodyType::Static);
    GameObject* weight = box("Weight", {0, 4}, {1, 1});
    body(weight).setMass(10);
    auto* listener = weight->addComponent<BreakListener>();
    auto* joint = weight->addComponent<FixedJoint>();
    // The anchor lies 0.5 to the side of the centre of mass, so the 100 N also turn the weight
    // with 100 * 0.5 = 50 N·m. Anchored above its centre, it would put no standing torque on the
    // joint.
    joint->setAnchor({-0.5f, 0.5f});
    joint->setConnectedBody(&body(ceiling));
    joint->setBreakForce(c.breakForce);
    joint->setBreakTorque(c.breakTorque);
    // A Ref turns empty when its joint is destroyed, while the raw pointer keeps the old address
    // and is then good only for comparing.
    Ref<FixedJoint> ref(joint);
    runSeconds(1);
    if (c.breaks) {
        ASSERT_EQ(listener->broken.size(), 1u);
        EXPECT_EQ(listener->broken[0], joint);
        // Either load may have broken the joint. A limit of kInfinity can't be exceeded, so in
        // each breaking case the finite limit decides.
        EXPECT_TRUE(listener->force > c.breakForce || listener->torque > c.breakTorque)
            << "it tells what it broke under";
        EXPECT_FALSE(ref) << "the broken joint is destroyed";
        // One second of free fall covers nearly 5 units, so from 4 the weight gets below 0 only if
        // the joint broke early on.
        EXPECT_LT(weight->transform().position().y, 0) << "the weight fell away";
    } else {
        EXPECT_TRUE(listener->broken.empty());
        ASSERT_TRUE(ref);
        EXPECT_NEAR(ref->reactionForce().magnitude(), 100, 2);
        EXPECT_NEAR(weight->transform().position().y, 4, 0.02f);
    }
}

// The limits lie on both sides of the load: for force 50 breaks and 150 holds against 100, for
// torque 20 breaks and 80 holds against 50. The last case has no limit at all.
INSTANTIATE_TEST_SUITE_P(Limits, JointBreakTest,
                         ::testing::Values(BreakCase{50, kInfinity, true},
                                           BreakCase{150, kInfinity, false},
                                           BreakCase{kInfinity, 20, true},
                                           BreakCase{kInfinity, 80, false},
                                           BreakCase{kInfinity, kInfinity, false}),
                         [](const auto& info) { return caseName(info.param); });

// Four 10 kg weights hang from the ceiling, hinge, fixed, hinge, fixed, each
// joint able to take 1000 N. After a while something changes a joint's limit,
// rebuilds it or takes one out; then exactly the ones named break, under
// their 100 N.
struct LaterChangeCase {
    const char* name;
    std::function<void(Scene& scene, const std::vector<Joint*>& joints)> change;
    std::vector<int> breaking;
};

class JointBreakLaterTest : public PhysicsTest,
                            public ::testing::WithParamInterface<LaterChangeCase> {};

// Applies the case's change halfway through the run, then asks all four listeners. A limit that
// lands on the wrong joint therefore shows up twice: at the weight that fell and at the one that
// still hangs.
TEST_P(JointBreakLaterTest, BreaksByItsLimitAtTheTime) {
    box("Ceiling", {0, 5}, {20, 1}, BodyType::Static);
    std::vector<Joint*> joints;
    std::vector<BreakListener*> listeners;
    for (int i = 0; i < 4; ++i) {
        GameObject* weight = box("Weight", {-6.0f + 4 * i, 4}, {1, 1});
        body(weight).setMass(10);
        listeners.push_back(weight->addComponent<BreakListener>());
        // Even indices get a hinge, odd ones a fixed joint. The cast gives both branches the
        // common type Joint*, which the conditional operator needs.
        Joint* j = i % 2 ? static_cast<Joint*>(weight->addComponent<FixedJoint>())
                         : weight->addComponent<HingeJoint>();
        static_cast<AnchoredJoint*>(j)->setAnchor({0, 0.5f});
        j->setBreakForce(1000);
        joints.push_back(j);
    }
    runSeconds(0.5f);
    GetParam().change(scene, joints);
    runSeconds(0.5f);
    for (int i = 0; i < 4; ++i) {
        bool breaks = std::ranges::count(GetParam().breaking, i) > 0;
        // Asks the listeners and not the joints, since a joint may be gone by now. The size also
        // shows that a break is told just once.
        ASSERT_EQ(listeners[i]->broken.size(), breaks ? 1u : 0u) << "weight " << i;
        if (breaks) {
            EXPECT_NEAR(listeners[i]->force, 100, 2) << "weight " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, JointBreakLaterTest,
    ::testing::Values(LaterChangeCase{"Nothing", [](Scene&, const std::vector<Joint*>&) {}, {}},
                      LaterChangeCase{"ForceLowered",
                                      [](Scene&, const std::vector<Joint*>& j) {
                                          j[0]->setBreakForce(50);
                                          j[3]->setBreakForce(50);
                                      },
                                      {0, 3}},
                      LaterChangeCase{"RebuiltThenLowered",
                                      [](Scene& scene, const std::vector<Joint*>& j) {
                                          // Sets the anchor the joint already has, so its pose
                                          // stays the same and all that happens is a rebuild.
                                          static_cast<AnchoredJoint*>(j[2])->setAnchor({0, 0.5f});
                                          // This frame lets the rebuild take place first, so the
                                          // limit is lowered on the rebuilt joint.
                                          scene.frame(0.02f);
                                          j[2]->setBreakForce(50);
                                      },
                                      {2}},
                      LaterChangeCase{"LoweredThenRebuilt",
                                      [](Scene&, const std::vector<Joint*>& j) {
                                          j[1]->setBreakForce(50);
                                          // No frame comes between the two calls, so the lowered
                                          // limit has to survive the rebuild.
                                          static_cast<AnchoredJoint*>(j[1])->setAnchor({0, 0.5f});
                                      },
                                      {1}},
                      LaterChangeCase{"FirstMadeUnbreakableLastLowered",
                                      [](Scene&, const std::vector<Joint*>& j) {
                                          // Taking the limit off one joint must not end the watch
                                          // over the others. The next case makes the same two
                                          // changes in reverse order.
                                          j[0]->setBreakForce(kInfinity);
                                          j[3]->setBreakForce(50);
                                      },
                                      {3}},
                      LaterChangeCase{"LastLoweredFirstMadeUnbreakable",
                                      [](Scene&, const std::vector<Joint*>& j) {
                                          j[3]->setBreakForce(50);
                                          j[0]->setBreakForce(kInfinity);
                                      },
                                      {3}},
                      LaterChangeCase{"MiddleDestroyedOthersLowered",
                                      [](Scene& scene, const std::vector<Joint*>& j) {
                                          scene.destroy(j[1]);
                                          // The joint goes during this frame, and j[1] must not be
                                          // used from here on. Its weight and listener remain, and
                                          // the listener must hear no break.
                                          scene.frame(0.02f);
                                          j[0]->setBreakForce(50);
                                          j[3]->setBreakForce(50);
                                      },
                                      {0, 3}},
                      LaterChangeCase{"DisabledLoweredEnabledAgain",
                                      [](Scene&, const std::vector<Joint*>& j) {
                                          j[2]->setEnabled(false);
                                          // The limit changes while the joint is disabled and must
                                          // be in force once it is back.
                                          j[2]->setBreakForce(50);
                                          j[2]->setEnabled(true);
                                      },
                                      {2}}),
    test::ByCaseName());

// Takes a hinge through its connected body's deactivation, return and destruction, then destroys
// its own object. While the connected body is away the joint must stay out of the world, and not
// act like a hinge connected to nothing, which is pinned to the world.
TEST_F(JointTest, JointWithDestroyedBodiesGoesAwayQuietly) {
    GameObject* a = box("A", {0, 5}, {1, 1}, BodyType::Static);
    GameObject* b = box("B", {0, 4});
    auto* hinge = b->addComponent<HingeJoint>();
    hinge->setAnchor({0, 0.5f});
    hinge->setConnectedBody(&body(a));
    runFrames(5);
    ASSERT_TRUE(hinge->inWorld());

    // Deactivating the connected body takes the joint out until it returns.
    a->setActive(false);
    runFrames(1);
    EXPECT_FALSE(hinge->inWorld());
    // B fell freely for a frame. Back at height 4 and without velocity, its anchor meets A's
    // underside at 4.5 again, so the hinge resumes without a jerk.
    b->transform().setPosition(Vec2{0, 4});
    body(b).setVelocity({});
    a->setActive(true);
    runFrames(1);
    EXPECT_TRUE(hinge->inWorld());

    scene.destroy(a);
    runFrames(1);
    EXPECT_FALSE(hinge->connectedBody());
    EXPECT_FALSE(hinge->inWorld());
    float y = b->transform().position().y;
    // The newcomer stands exactly where A stood, so a hinge still holding on to a stale body would
    // stop B's fall and fail the check below.
    box("Newcomer", {0, 5}, {1, 1}, BodyType::Static);  // may reuse the dead body's slot
    runSeconds(0.5f);
    EXPECT_FALSE(hinge->inWorld()) << "not pinned to the world, nor to a newcomer";
    EXPECT_LT(b->transform().position().y, y - 1);
    EXPECT_EQ(hinge->reactionForce(), (Vec2{}));

    scene.destroy(b);
    runFrames(2);
    EXPECT_EQ(scene.find("/B"), nullptr);
}

// The angle is read from the bodies the hinge was last built between: each
// rebuild must leave it reading the bodies and reference angle it has now.
TEST_F(JointTest, HingeAngleFollowsEachRebuildOfItsJoint) {
    // Without gravity, and with static bodies only, nothing turns except what a case turns.
    Physics::setGravity({0, 0});
    GameObject* first = box("First", {0, 0}, {1, 1}, BodyType::Static);
    GameObject* second = box("Second", {0, 2}, {1, 1}, BodyType::Static);
    GameObject* arm = box("Arm", {1, 0}, {1, 1}, BodyType::Static);
    first->transform().setRotation(10);
    second->transform().setRotation(50);
    auto* hinge = arm->addComponent<HingeJoint>();
    hinge->setConnectedBody(&body(first));
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in this order on one hinge and build on each other. With the arm at 25 and
    // Second at 50 the relative angle is 25, so a reference angle of -15 must make the hinge read
    // 25 - (-15) = 40.
    const Case cases[] = {
        {"built", [] {}},
        {"its own body turned", [&] { arm->transform().setRotation(25); }},
        {"connected to another body", [&] { hinge->setConnectedBody(&body(second)); }},
        {"given a reference angle", [&] { hinge->setReferenceAngle(-15); }},
        {"its own body made anew",
         [&] {
             arm->setActive(false);
             runFrames(1);
             arm->setActive(true);
         }},
        {"let go to the world", [&] { hinge->setConnectedBody(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        runFrames(1);
        ASSERT_TRUE(hinge->inWorld());
        RigidBody* connected = hinge->connectedBody().get();
        // Without a connected body, the world stands in for it at angle 0.
        float relative = (connected ? connected->rotation() : 0) - body(arm).rotation();
        EXPECT_NEAR(hinge->jointAngle(), relative - hinge->referenceAngle(), 1e-3f);
    }
}

// Mirrors a figure of two bodies through its root's scale. The shapes must change sides while the
// hinge pins the same point of each body: the anchors keep their local values, and the reference
// angle changes sign.
TEST_F(JointTest, FlippingMirrorsCollidersAndKeepsHingeAnchors) {
    Physics::setGravity({0, 0});
    GameObject* root = scene.createObject("Figure");
    GameObject* torso = scene.createObject("Torso", &root->transform());
    torso->addComponent<RigidBody>();
    // An L: its foot points to +x.
    torso->addComponent<PolygonCollider>()->setPaths(
        {{{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}}});
    GameObject* arm = scene.createObject("Arm", &root->transform());
    arm->transform().setLocalPosition({1, 1, 0});
    arm->transform().setLocalRotation(30);
    arm->addComponent<RigidBody>();
    auto* armBox = arm->addComponent<BoxCollider>();
    armBox->setSize({1, 0.2f});
    armBox->setOffset({0.5f, 0});
    auto* hinge = arm->addComponent<HingeJoint>();
    hinge->setConnectedBody(torso->getComponent<RigidBody>());
    runFrames(1);
    // The reference angle is the connected body's rotation minus the joint's own: 0 - 30 = -30.
    // Once mirrored, it is 0 - (-30) = 30.
    EXPECT_NEAR(hinge->referenceAngle(), -30, 1e-3f);
    EXPECT_EQ(Physics::overlapPoint({1.5f, 0.25f}), &collider(torso));

    root->transform().setLocalScale({-1, 1, 1});
    runFrames(1);
    EXPECT_EQ(Physics::overlapPoint({1.5f, 0.25f}), nullptr);
    EXPECT_EQ(Physics::overlapPoint({-1.5f, 0.25f}), &collider(torso));
    EXPECT_EQ(Physics::overlapPoint(arm->transform().transformPoint({0.9f, 0})), armBox);
    EXPECT_NEAR(arm->transform().rotation(), -30, 1e-3f);
    EXPECT_EQ(hinge->anchor(), (Vec2{0, 0}));
    // The anchor stays at (1, 1) in the torso's own space; the mirrored transform is what takes it
    // to (-1, 1) in the world.
    EXPECT_NEAR(hinge->connectedAnchor().x, 1, 1e-4f);
    EXPECT_NEAR(hinge->connectedAnchor().y, 1, 1e-4f);
    EXPECT_NEAR(hinge->referenceAngle(), 30, 1e-3f);
    runSeconds(1);
    Vec2 pinOnArm = arm->transform().transformPoint(hinge->anchor());
    Vec2 pinOnTorso = torso->transform().transformPoint(hinge->connectedAnchor());
    EXPECT_NEAR(pinOnArm.x, -1, 1e-3f);
    EXPECT_NEAR(pinOnArm.y, 1, 1e-3f);
    EXPECT_LT(distance(pinOnArm, pinOnTorso), 1e-3f);
    EXPECT_NEAR(hinge->jointAngle(), 0, 0.05f) << "at rest in its mirrored pose";
}

// Each joint kind between a static anchor at the origin and a 1 kg box at (2, 0).
template <class J>
J* pinnedToOrigin(GameObject& o) {
    auto* j = o.addComponent<J>();
    // This has to come first: the test connects the body later, and in automatic mode connecting
    // would replace the origin set here.
    j->setAutoConfigureConnectedAnchor(false);
    j->setConnectedAnchor({0, 0});
    return j;
}

bool swungDown(const Transform& t) {
    return distance(t.position().xy(), {2, 0}) > 0.5f;
}

struct KindCase {
    const char* name;
    std::function<Joint*(GameObject& box)> make;
    std::function<void(const Transform& box)> check;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class JointKindTest : public PhysicsTest, public ::testing::WithParamInterface<KindCase> {};

// Makes the joint, connects it and only then steps, so whatever the joint takes from the bodies'
// poses is taken with the box at (2, 0).
TEST_P(JointKindTest, HoldsTheBoxAsItsKindDoes) {
    GameObject* anchor = box("Anchor", {0, 0}, {0.2f, 0.2f}, BodyType::Static);
    GameObject* b = box("Box", {2, 0}, {0.5f, 0.5f});
    Joint* j = GetParam().make(*b);
    j->setConnectedBody(&body(anchor));
    runSeconds(1.5f);
    EXPECT_TRUE(j->inWorld());
    GetParam().check(b->transform());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JointKindTest,
    ::testing::Values(
        KindCase{"Hinge",
                 [](GameObject& o) {
                     auto* j = o.addComponent<HingeJoint>();
                     // The box's centre (2, 0) plus (-2, 0) puts the pin on the origin, so the box
                     // circles it at radius 2.
                     j->setAnchor({-2, 0});
                     return j;
                 },
                 [](const Transform& t) {
                     EXPECT_NEAR(t.position().xy().magnitude(), 2, 0.02f);
                     EXPECT_TRUE(swungDown(t));
                 }},
        KindCase{"Fixed", [](GameObject& o) { return o.addComponent<FixedJoint>(); },
                 [](const Transform& t) {
                     EXPECT_NEAR(t.position().x, 2, 0.01f);
                     EXPECT_NEAR(t.position().y, 0, 0.01f);
                     EXPECT_NEAR(t.rotation(), 0, 0.5f);
                 }},
        KindCase{"Rod", [](GameObject& o) { return pinnedToOrigin<DistanceJoint>(o); },
                 [](const Transform& t) {
                     // No length was set for the rod; it comes from the distance of 2 at which the
                     // box was connected.
                     EXPECT_NEAR(t.position().xy().magnitude(), 2, 0.02f);
                     EXPECT_TRUE(swungDown(t));
                 }},
        KindCase{"Rope",
                 [](GameObject& o) {
                     auto* j = pinnedToOrigin<DistanceJoint>(o);
                     j->setMaxDistanceOnly(true);
                     j->setAutoConfigureDistance(false);
                     j->setDistance(3);
                     return j;
                 },
                 [](const Transform& t) {
                     float len = t.position().xy().magnitude();
                     EXPECT_LT(len, 3.03f) << "falls until taut";
                     // The box starts 2 away with 1 of slack, so a length above 2.5 shows that the
                     // joint lets it move outwards, which a rod would not.
                     EXPECT_GT(len, 2.5f);
                 }},
        KindCase{"Spring",
                 [](GameObject& o) {
                     auto* j = pinnedToOrigin<SpringJoint>(o);
                     j->setFrequency(3);
                     j->setDampingRatio(1);
                     return j;
                 },
                 [](const Transform& t) {
                     // Swings down, stretched a little past its rest length of 2.
                     float len = t.position().xy().magnitude();
                     // The lower bound tells the spring from a rod, whose length stays at 2; the
                     // upper one shows that it still holds.
                     EXPECT_GT(len, 2.005f);
                     EXPECT_LT(len, 2.5f);
                     EXPECT_TRUE(swungDown(t));
                 }},
        KindCase{"Slider",
                 [](GameObject& o) {
                     auto* j = o.addComponent<SliderJoint>();
                     j->setAutoConfigureAngle(false);
                     j->setAngle(90);
                     j->setUseLimits(true);
                     // The limits are alike both ways, so the box stops 0.5 below its start
                     // whichever way along the axis counts as positive.
                     j->setLowerTranslation(-0.5f);
                     j->setUpperTranslation(0.5f);
                     return j;
                 },
                 [](const Transform& t) {
                     EXPECT_NEAR(t.position().x, 2, 1e-3f) << "only along the vertical line";
                     EXPECT_NEAR(t.position().y, -0.5f, 0.01f) << "down to the limit";
                     EXPECT_NEAR(t.rotation(), 0, 0.1f);
                 }},
        KindCase{"Wheel",
                 [](GameObject& o) {
                     auto* j = o.addComponent<WheelJoint>();
                     j->setSuspensionFrequency(4);
                     j->setSuspensionDampingRatio(1);
                     return j;
                 },
                 [](const Transform& t) {
                     EXPECT_NEAR(t.position().x, 2, 1e-3f);
                     EXPECT_LT(t.position().y, -0.005f) << "the suspension gives";
                     EXPECT_GT(t.position().y, -0.1f);
                 }},
        KindCase{"Relative", [](GameObject& o) { return o.addComponent<RelativeJoint>(); },
                 [](const Transform& t) {
                     EXPECT_NEAR(t.position().x, 2, 0.02f);
                     EXPECT_NEAR(t.position().y, 0, 0.02f);
                 }},
        KindCase{"Target",
                 [](GameObject& o) {
                     auto* j = o.addComponent<TargetJoint>();
                     j->setTarget({2, 1});
                     return j;
                 },
                 [](const Transform& t) {
                     EXPECT_NEAR(t.position().x, 2, 0.02f);
                     EXPECT_NEAR(t.position().y, 1, 0.03f) << "pulled up to the target";
                 }}),
    test::ByCaseName());

TEST_F(JointTest, AutomaticAnchorIsTakenWhenConnectedAndKeptWhenSwitchedOff) {
    GameObject* a = box("A", {0, 0}, {1, 1}, BodyType::Static);
    GameObject* b = box("B", {3, 1});
    auto* hinge = b->addComponent<HingeJoint>();
    hinge->setAnchor({-1, 0});
    hinge->setConnectedBody(&body(a));
    // Read before any frame has run, so connecting alone must set it: B at (3, 1) plus (-1, 0) is
    // (2, 1), and A stands unturned at the origin.
    EXPECT_EQ(hinge->connectedAnchor(), (Vec2{2, 1})) << "the anchor's place in A's space";
    hinge->setAutoConfigureConnectedAnchor(false);
    // An anchor taken anew from this position would be (4, 1).
    b->transform().setPosition(Vec2{5, 1});
    runFrames(1);
    EXPECT_EQ(hinge->connectedAnchor(), (Vec2{2, 1}));
}

}  // namespace physics_test
