#include <nlohmann/json.hpp>

#include <ostream>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/convex_decomposition.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/polygon_collider.h"
#include "engine/scene/dump.h"
#include "engine/templates/templates.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/case_names.h"

namespace physics_test {
using namespace eng;

namespace {
float area(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) a += cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}
bool convexCounterClockwise(const std::vector<Vec2>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if (cross(b - a, c - b) < -1e-5f) return false;
    }
    return area(p) > 0;
}
std::vector<Vec2> circle(int n, float r) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) out.push_back(rotate({r, 0}, 360.0f * i / n));
    return out;
}
}  // namespace

struct OutlineCase {
    const char* name;
    std::vector<Vec2> outline;
    float area;  // 0: nothing usable
};
void PrintTo(const OutlineCase& c, std::ostream* os) {
    *os << c.name << " (" << c.outline.size() << " points, area " << c.area << ")";
}

class DecompositionTest : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(DecompositionTest, SplitsIntoSmallConvexPiecesCoveringTheOutline) {
    const OutlineCase& c = GetParam();
    auto pieces = decomposeConvex(c.outline);
    float total = 0;
    for (const auto& piece : pieces) {
        EXPECT_LE(piece.size(), 8u);
        EXPECT_TRUE(convexCounterClockwise(piece));
        total += area(piece);
    }
    EXPECT_NEAR(total, c.area, 1e-3f);
    EXPECT_EQ(pieces.empty(), c.area == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, DecompositionTest,
    ::testing::Values(
        OutlineCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        OutlineCase{"Clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
        OutlineCase{"L", {{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}}, 1.75f},
        OutlineCase{"Twenty", circle(20, 1), 20 * 0.5f * std::sin(2 * kPi / 20)},
        OutlineCase{"Star",
                    {{0, 2},
                     {0.5f, 0.5f},
                     {2, 0},
                     {0.5f, -0.5f},
                     {0, -2},
                     {-0.5f, -0.5f},
                     {-2, 0},
                     {-0.5f, 0.5f}},
                    4},
        OutlineCase{"Repeats", {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}}, 1},
        OutlineCase{"Collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0},
        OutlineCase{"TwoPoints", {{0, 0}, {1, 1}}, 0}, OutlineCase{"Empty", {}, 0},
        OutlineCase{"NotANumber", {{0, 0}, {1, 0}, {NAN, 1}}, 0},
        OutlineCase{"BowTie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 0}),
    test::ByCaseName());

using ColliderShapeTest = PhysicsTest;

TEST_F(ColliderShapeTest, ConcavePolygonIsSolidWhereTheOutlineIs) {
    GameObject* o = scene.createObject("Hook");
    auto* poly = o->addComponent<PolygonCollider>();
    poly->setPaths(
        {{{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}}, {{5, 5}, {6, 6}, {7, 7}}});
    o->transform().setLocalScale({2, 1, 1});
    EXPECT_TRUE(poly->overlapPoint({3.5f, 0.25f}));
    EXPECT_TRUE(poly->overlapPoint({0.5f, 1.8f}));
    EXPECT_FALSE(poly->overlapPoint({3, 1.5f})) << "the notch";
    EXPECT_FALSE(poly->overlapPoint({12, 6})) << "the flat outline is left out";
    EXPECT_GE(poly->convexPieces().size(), 2u);
}

// Its round ends are three straight pieces whose corners lie on the disc's
// edge, less the skin Box2D keeps around every polygon.
TEST_F(ColliderShapeTest, CapsuleHasRoundEnds) {
    GameObject* o = scene.createObject("Capsule");
    auto* capsule = o->addComponent<CapsuleCollider>();
    capsule->setSize({1, 3});
    EXPECT_TRUE(capsule->overlapPoint({0, 1.4f}));
    EXPECT_TRUE(capsule->overlapPoint({0.45f, 0}));
    EXPECT_FALSE(capsule->overlapPoint({0.45f, 1.45f})) << "no corner";
    EXPECT_FALSE(capsule->overlapPoint({0.4f, 1.4f})) << "rounded off";
    capsule->setDirection(CapsuleDirection::Horizontal);
    EXPECT_TRUE(capsule->overlapPoint({0, 1.45f})) << "no longer than wide: a disc";
    EXPECT_FALSE(capsule->overlapPoint({1.45f, 0.45f}));
    capsule->setSize({3, 1});
    EXPECT_TRUE(capsule->overlapPoint({1.4f, 0}));
    EXPECT_FALSE(capsule->overlapPoint({1.45f, 0.45f}));
    EXPECT_FALSE(capsule->overlapPoint({0, 0.6f}));
    o->transform().setLocalScale({2, 2, 1});
    EXPECT_TRUE(capsule->overlapPoint({2.8f, 0}));
    EXPECT_NEAR(capsule->bounds().size().x, 6, 0.3f);
}

TEST_F(ColliderShapeTest, RescalingRebuildsShapesAndZeroScaleLeavesNone) {
    GameObject* o = box("Box", {0, 0}, {1, 1}, BodyType::Static);
    EXPECT_FALSE(collider(o).overlapPoint({0.8f, 0}));
    o->transform().setLocalScale({2, 1, 1});
    EXPECT_TRUE(collider(o).overlapPoint({0.8f, 0}));
    o->transform().setLocalScale({0, 1, 1});
    EXPECT_FALSE(collider(o).inWorld() && collider(o).overlapPoint({0, 0}));
    runFrames(1);

    // Without a body the collider stands where its object is, moved and scaled at once.
    GameObject* wall = scene.createObject("Wall");
    auto* wallBox = wall->addComponent<BoxCollider>();
    EXPECT_TRUE(wallBox->overlapPoint({0, 0}));
    wall->transform().setPosition(Vec2{10, 0});
    wall->transform().setLocalScale({1, 4, 1});
    runFrames(1);
    EXPECT_TRUE(wallBox->overlapPoint({10, 1.8f}));
    EXPECT_FALSE(wallBox->overlapPoint({0, 0}));
    EXPECT_EQ(wallBox->attachedRigidBody(), nullptr);
}

TEST_F(ColliderShapeTest, FieldsLoadFromTemplatesAndShowInDumps) {
    nlohmann::json node = R"({
        "name": "Pendulum",
        "children": [
            {"name": "Pivot", "components": [
                {"type": "RigidBody", "fields": {"bodyType": "Static"}},
                {"type": "CircleCollider", "fields": {"radius": 0.2}}]},
            {"name": "Bob", "position": [0, -2], "components": [
                {"type": "RigidBody", "fields": {"mass": 3, "gravityScale": 0.5,
                    "interpolation": "Interpolate", "angularDrag": 1}},
                {"type": "BoxCollider", "fields": {"size": [0.5, 0.25], "friction": 0.9,
                    "isTrigger": false}},
                {"type": "HingeJoint", "fields": {"connectedBody": "../Pivot",
                    "anchor": [0, 2], "useLimits": true, "lowerAngle": -30, "upperAngle": 45,
                    "breakForce": 500}}]}
        ]})"_json;
    GameObject* root = Templates::build(scene, node, "test");
    scene.activateTree(*root);
    GameObject* bob = scene.find("/Pendulum/Bob");
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(body(bob).mass(), 3);
    EXPECT_EQ(body(bob).interpolation(), Interpolation::Interpolate);
    auto* hinge = bob->getComponent<HingeJoint>();
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge->connectedBody().get(),
              scene.find("/Pendulum/Pivot")->getComponent<RigidBody>());
    EXPECT_EQ(hinge->upperAngle(), 45);
    runFrames(1);
    EXPECT_TRUE(hinge->inWorld());
    EXPECT_NEAR(hinge->connectedAnchor().y, 0, 1e-4f) << "put where the anchor was";

    nlohmann::json dump = dumpObject(*bob);
    const auto& components = dump["components"];
    ASSERT_EQ(components.size(), 3u);
    EXPECT_EQ(components[0]["fields"]["gravityScale"], 0.5);
    EXPECT_EQ(components[0]["fields"]["bodyType"], "Dynamic");
    EXPECT_TRUE(components[0]["fields"].contains("velocity"));
    EXPECT_EQ(components[1]["fields"]["size"], nlohmann::json::array({0.5, 0.25}));
    EXPECT_EQ(components[2]["fields"]["connectedBody"], "/Pendulum/Pivot");
    EXPECT_EQ(components[2]["fields"]["breakForce"], 500);
    EXPECT_EQ(components[2]["fields"]["breakTorque"], "Infinity");
}

}  // namespace physics_test
