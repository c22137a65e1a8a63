#include <functional>
#include <limits>

#include "engine/physics/physics_limits.h"
#include "engine/physics/target_joint.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {
using namespace eng;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kEdge = PhysicsLimits::kMaxCoordinate;

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// What becomes of a falling box given a value no simulation can hold.
enum class Outcome {
    Ignored,  // it falls and rests on the floor as if nothing had been given
    AtEdge,   // it is put at the edge of the simulated area, x = kEdge
    Held,     // shortened to what the simulation takes: it only stays finite
};

struct ValueCase {
    const char* name;
    std::function<void(GameObject& box)> give;
    Outcome outcome;
};

std::string caseName(const ::testing::TestParamInfo<ValueCase>& info) {
    return info.param.name;
}

RigidBody& rb(GameObject& o) {
    return *o.getComponent<RigidBody>();
}

class ExtremeValueTest : public PhysicsTest, public ::testing::WithParamInterface<ValueCase> {};

// Before the physics layer held its inputs, each of these put NaN or infinity
// into Box2D: the box vanished from the broad phase, or Box2D aborted.
TEST_P(ExtremeValueTest, TheSimulationNeverTakesItAndKeepsWorking) {
    floorAt(0);
    GameObject* b = box("Box", {0, 2});
    runFrames(2);
    GetParam().give(*b);
    runSeconds(3);

    Vec2 at = b->transform().position().xy();
    ASSERT_TRUE(finite(at)) << at.x << ", " << at.y;
    ASSERT_TRUE(finite(rb(*b).velocity()));
    ASSERT_TRUE(std::isfinite(b->transform().rotation()));
    EXPECT_LE(std::fabs(at.x), kEdge);
    EXPECT_EQ(rb(*b).position(), at) << "the body and its transform agree";
    switch (GetParam().outcome) {
        case Outcome::Ignored:
            EXPECT_NEAR(at.x, 0, 0.01f);
            EXPECT_NEAR(at.y, 0.5f, 0.02f) << "resting on the floor";
            break;
        case Outcome::AtEdge:
            EXPECT_EQ(at.x, kEdge);
            break;
        case Outcome::Held:
            break;
    }
    // The broad phase still knows where the box is, and another falls as usual.
    RaycastHit down = Physics::raycast(at + Vec2{0, 3}, {0, -1}, 10);
    EXPECT_EQ(down.collider.get(), &collider(b));
    GameObject* other = box("Other", {3, 2});
    runSeconds(2);
    EXPECT_NEAR(other->transform().position().y, 0.5f, 0.02f);
}

const float inf = kInfinity;
INSTANTIATE_TEST_SUITE_P(
    Values, ExtremeValueTest,
    ::testing::Values(
        ValueCase{"VelocityNaN",
                  [](GameObject& b) {
                      rb(b).setVelocity({kNaN, 0});
                  },
                  Outcome::Ignored},
        ValueCase{"VelocityInfinite",
                  [](GameObject& b) {
                      rb(b).setVelocity({inf, 0});
                  },
                  Outcome::Ignored},
        ValueCase{"AngularVelocityInfinite", [](GameObject& b) { rb(b).setAngularVelocity(-inf); },
                  Outcome::Ignored},
        ValueCase{"ForceNaN",
                  [](GameObject& b) {
                      rb(b).addForce({0, kNaN});
                  },
                  Outcome::Ignored},
        ValueCase{"ImpulseInfinite",
                  [](GameObject& b) {
                      rb(b).addForce({inf, 0}, ForceMode::Impulse);
                  },
                  Outcome::Ignored},
        ValueCase{"ForceAtANaNPoint",
                  [](GameObject& b) {
                      rb(b).addForceAtPosition({100, 0}, {kNaN, 0});
                  },
                  Outcome::Ignored},
        ValueCase{"TorqueNaN", [](GameObject& b) { rb(b).addTorque(kNaN); }, Outcome::Ignored},
        ValueCase{"BodyMovedToNaN",
                  [](GameObject& b) {
                      rb(b).setPosition({kNaN, 1});
                  },
                  Outcome::Ignored},
        ValueCase{"BodyDrivenToNaN",
                  [](GameObject& b) {
                      rb(b).movePosition({kNaN, kNaN});
                  },
                  Outcome::Ignored},
        ValueCase{"TransformMovedToNaN",
                  [](GameObject& b) {
                      b.transform().setPosition(Vec2{kNaN, kNaN});
                  },
                  Outcome::Ignored},
        ValueCase{"TransformTurnedToInfinity",
                  [](GameObject& b) { b.transform().setRotation(inf); }, Outcome::Ignored},
        ValueCase{"MassNaN", [](GameObject& b) { rb(b).setMass(kNaN); }, Outcome::Ignored},
        ValueCase{"GravityScaleInfinite", [](GameObject& b) { rb(b).setGravityScale(inf); },
                  Outcome::Ignored},
        ValueCase{"DragNaN",
                  [](GameObject& b) {
                      rb(b).setLinearDrag(kNaN);
                      rb(b).setAngularDrag(kNaN);
                  },
                  Outcome::Ignored},
        ValueCase{"GravityNaN",
                  [](GameObject&) {
                      Physics::setGravity({kNaN, -10});
                  },
                  Outcome::Ignored},
        ValueCase{"ChildColliderFarOut",
                  [](GameObject& b) {
                      GameObject* far = b.scene().createObject("Far", &b.transform());
                      far->transform().setLocalPosition({1e30f, 0, 0});
                      far->addComponent<BoxCollider>();
                  },
                  Outcome::Ignored},
        ValueCase{"ChildColliderScaledBeyondFloats",
                  [](GameObject& b) {
                      GameObject* huge = b.scene().createObject("Huge", &b.transform());
                      huge->transform().setLocalScale({1e30f, 1e30f, 1});
                      huge->addComponent<CircleCollider>();
                  },
                  Outcome::Ignored},
        ValueCase{"BodyMovedFarOut",
                  [](GameObject& b) {
                      rb(b).setPosition({1e30f, 2});
                  },
                  Outcome::AtEdge},
        ValueCase{"TransformMovedToInfinity",
                  [](GameObject& b) {
                      b.transform().setPosition(Vec2{inf, 2});
                  },
                  Outcome::AtEdge},
        ValueCase{"VelocityBeyondFloatSquares",
                  [](GameObject& b) {
                      rb(b).setVelocity({1e30f, 1e30f});
                  },
                  Outcome::Held},
        ValueCase{"ImpulseBeyondFloatSquares",
                  [](GameObject& b) {
                      rb(b).addForce({-1e30f, 0}, ForceMode::Impulse);
                  },
                  Outcome::Held},
        ValueCase{"TorqueHuge", [](GameObject& b) { rb(b).addTorque(3e38f); }, Outcome::Held}),
    caseName);

TEST_F(PhysicsTest, GravityIsHeldToWhatTheSimulationTakes) {
    struct Case {
        Vec2 given, kept;
    };
    const float most = PhysicsLimits::kMaxMagnitude;
    // In turn: a refused value leaves the one before.
    const Case cases[] = {
        {{0, -4}, {0, -4}},      {{0, -1e20f}, {0, -most}},    {{0, kNaN}, {0, -most}},
        {{3e38f, 0}, {most, 0}}, {{-kInfinity, 0}, {most, 0}}, {{0, -10}, {0, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.given.x << ", " << c.given.y);
        Physics::setGravity(c.given);
        EXPECT_EQ(Physics::gravity(), c.kept);
    }
}

TEST_F(PhysicsTest, ATargetJointsTargetIsHeldInsideTheSimulatedArea) {
    struct Case {
        Vec2 given, kept;
    };
    const Case cases[] = {
        {{1, 3}, {1, 3}},
        {{kNaN, 0}, {1, 3}},  // refused: the one before stays
        {{kInfinity, -kInfinity}, {kEdge, -kEdge}},
        {{-3e38f, 2}, {-kEdge, 2}},
    };
    GameObject* b = box("Held", {0, 2});
    auto* joint = b->addComponent<TargetJoint>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.given.x << ", " << c.given.y);
        joint->setTarget(c.given);
        EXPECT_EQ(joint->target(), c.kept);
        runFrames(5);
        EXPECT_TRUE(finite(b->transform().position().xy()));
        EXPECT_TRUE(finite(rb(*b).velocity()));
    }
}

// Box2D asserts on a ray whose end equals its start; far from the origin a
// short ray rounds to exactly that. None of these may reach it.
TEST_F(PhysicsTest, RaysAndOverlapsThatPointNowhereFindNothing) {
    floorAt(0);
    box("Box", {0, 0.5f});
    runFrames(1);
    struct Ray {
        const char* name;
        Vec2 origin, direction;
        float distance;
    };
    const Ray rays[] = {
        {"short ray far out", {1e12f, 0}, {1, 0}, 1},
        {"endless ray far out", {1e30f, 1e30f}, {0, -1}, kInfinity},
        {"ray too short to move", {0, 3}, {0, -1}, 1e-30f},
        {"origin NaN", {kNaN, 3}, {0, -1}, 10},
        {"origin at infinity", {0, kInfinity}, {0, -1}, kInfinity},
        {"direction NaN", {0, 3}, {kNaN, -1}, 10},
        {"direction infinite", {0, 3}, {0, -kInfinity}, 10},
        {"distance NaN", {0, 3}, {0, -1}, kNaN},
    };
    for (const Ray& r : rays) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(Physics::raycast(r.origin, r.direction, r.distance));
        EXPECT_TRUE(Physics::raycastAll(r.origin, r.direction, r.distance).empty());
    }
    // A NaN point once lay inside every polygon.
    for (Vec2 p : {Vec2{kNaN, 0.5f}, Vec2{kInfinity, kInfinity}, Vec2{0, -kInfinity}}) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        EXPECT_EQ(Physics::overlapPoint(p), nullptr);
        EXPECT_TRUE(Physics::overlapCircleAll(p, 1).empty());
        EXPECT_TRUE(Physics::overlapBoxAll(p, {1, 1}, 0).empty());
    }
    EXPECT_EQ(Physics::raycast({0, 3}, {0, -1}).collider.get(), &collider(scene.find("/Box")))
        << "an ordinary ray still hits";
}

}  // namespace
}  // namespace physics_test
