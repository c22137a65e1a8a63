/*
 * Checks what rays, overlap tests and distance queries find, and which pairs of colliders the
 * world lets pass through each other. The query tests share a row of three boxes and turn the
 * results into strings of names, so one comparison covers both content and order. The later tests
 * drop a box onto a ground and exempt the pair by collider or by layer; whether the box rests or
 * falls through gives the answer.
 */
#include <algorithm>
#include <functional>
#include <ostream>

#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/case_names.h"

namespace physics_test {
using namespace eng;

// Two unit boxes on the x axis: "Near" (layer 1) at 0 and "Far" (layer 2) at 3,
// and a trigger (layer 1) at 6.
class QueryTest : public PhysicsTest {
  protected:
    // The base class is complete by now, so its scene and box() can be used here. Static and
    // kinematic bodies don't fall, which keeps the row in place while tests step.
    QueryTest() {
        near = box("Near", {0, 0}, {1, 1}, BodyType::Static);
        near->layer = 1;
        far = box("Far", {3, 0}, {1, 1}, BodyType::Kinematic);
        far->layer = 2;
        trigger = box("Trigger", {6, 0}, {1, 1}, BodyType::Static);
        trigger->layer = 1;
        collider(trigger).setIsTrigger(true);
    }
    static std::string nameOf(const Collider* c) { return c ? c->gameObject().name : "none"; }
    template <class List>
    static std::string names(const List& hits) {
        std::string out;
        for (const auto& h : hits) {
            // Overlaps give plain pointers and ray casts give hits with a collider inside. The
            // branch must be constexpr, as a pointer has no member to read in the other one.
            if constexpr (std::is_pointer_v<std::decay_t<decltype(h)>>)
                out += nameOf(h) + " ";
            else
                out += nameOf(h.collider.get()) + " ";
        }
        return out;
    }
    // Overlaps come in no particular order.
    static std::string sortedNames(std::vector<Collider*> found) {
        std::sort(found.begin(), found.end(),
                  [](Collider* a, Collider* b) { return nameOf(a) < nameOf(b); });
        return names(found);
    }
    GameObject* near;
    GameObject* far;
    GameObject* trigger;
};

// Bit n of the mask stands for layer n: 1u << 2 finds only Far, and 0 finds nothing. The trigger
// shares layer 1 with Near but stays out of every result, since queries pass over triggers unless
// told otherwise.
TEST_F(QueryTest, RaysAndOverlapsKeepToTheLayerMask) {
    struct Case {
        unsigned mask;
        const char* ray;
        const char* circle;
    };
    const unsigned all = Layers::kAll;
    for (Case c : {Case{all, "Near Far ", "Far Near "}, Case{1u << 2, "Far ", "Far "},
                   Case{1u << 1, "Near ", "Near "}, Case{0, "", ""}}) {
        SCOPED_TRACE(c.mask);
        RaycastHit first = Physics::raycast({-5, 0}, {1, 0}, 20, c.mask);
        auto hits = Physics::raycastAll({-5, 0}, {1, 0}, 20, c.mask);
        EXPECT_EQ(names(hits), c.ray);
        EXPECT_EQ(static_cast<bool>(first), !hits.empty());
        if (first) {
            EXPECT_EQ(first.collider, hits.front().collider);
        }
        // A radius of 1.2 about 1.5 reaches from 0.3 to 2.7, just into Near, which ends at 0.5,
        // and Far, which starts at 2.5. The box below, 2.4 wide, spans the same stretch.
        EXPECT_EQ(sortedNames(Physics::overlapCircleAll({1.5f, 0}, 1.2f, c.mask)), c.circle);
        EXPECT_EQ(sortedNames(Physics::overlapBoxAll({1.5f, 0}, {2.4f, 0.2f}, 0, c.mask)),
                  c.circle);
    }
    RaycastHit hit = Physics::raycast({-5, 0}, {1, 0}, 20, 1u << 2);
    // Far's left face is at 3 - 0.5 = 2.5, which is 7.5 from the start at -5. The fraction is of
    // the ray's full length: 7.5 / 20 = 0.375.
    EXPECT_NEAR(hit.distance, 7.5f, 0.02f);
    EXPECT_NEAR(hit.point.x, 2.5f, 0.02f);
    EXPECT_EQ(hit.normal, (Vec2{-1, 0}));
    EXPECT_NEAR(hit.fraction, 7.5f / 20, 1e-3f);
    EXPECT_EQ(hit.rigidBody.get(), &body(far));
    EXPECT_FALSE(Physics::raycast({-5, 0}, {1, 0}, 4, Layers::kAll)) << "too short";
    EXPECT_FALSE(Physics::raycast({-5, 0}, {0, 1}, 20, Layers::kAll)) << "looking away";
    EXPECT_EQ(nameOf(Physics::overlapPoint({3.2f, 0.1f})), "Far");
    EXPECT_EQ(nameOf(Physics::overlapPoint({3.2f, 0.1f}, 1u << 1)), "none");
    // Turned by 90 degrees the box reaches from -0.5 to 3.5 and meets both. Unturned it would
    // cover only 1.4 to 1.6, in the gap between them.
    EXPECT_EQ(sortedNames(Physics::overlapBoxAll({1.5f, 0}, {0.2f, 4}, 90, Layers::kAll)),
              "Far Near ")
        << "a turned box";
}

TEST_F(QueryTest, TriggersAreFoundOnlyWhenAskedFor) {
    EXPECT_EQ(names(Physics::raycastAll({-5, 0}, {1, 0})), "Near Far ");
    EXPECT_EQ(Physics::overlapPoint({6, 0}), nullptr);
    Physics::setQueriesHitTriggers(true);
    EXPECT_EQ(names(Physics::raycastAll({-5, 0}, {1, 0})), "Near Far Trigger ");
    EXPECT_EQ(nameOf(Physics::overlapPoint({6, 0})), "Trigger");
}

// Far covers 2.5 to 3.5, so a ray from 3.1 starts inside it and must report it at distance 0
// instead of passing out through it.
TEST_F(QueryTest, RayStartingInsideHitsAtItsOrigin) {
    RaycastHit inside = Physics::raycast({3.1f, 0}, {1, 0});
    EXPECT_EQ(nameOf(inside.collider.get()), "Far");
    EXPECT_EQ(inside.distance, 0);
    EXPECT_EQ(inside.point, (Vec2{3.1f, 0}));
    EXPECT_EQ(nameOf(Physics::raycast({3.1f, 0}, {0, 0}, 0).collider.get()), "Far")
        << "a ray of no length asks what is at the point";
    EXPECT_FALSE(Physics::raycast({1.5f, 0}, {0, 0}, 0));
    EXPECT_EQ(names(Physics::raycastAll({0.2f, 0}, {1, 0})), "Near Far ");
}

// A character's probes pass through its own parts, however deep they sit.
TEST_F(QueryTest, RaysPassThroughTheCollidersOfASkippedSubtree) {
    // The arm fills 1 to 2, between Near and Far, and the hand 4 to 5, beyond Far. The hand hangs
    // from the arm, so skipping it takes a search through more than direct children.
    GameObject* character = scene.createObject("Character");
    GameObject* arm = box("Arm", {1.5f, 0}, {1, 1}, BodyType::Static, &character->transform());
    box("Hand", {4.5f, 0}, {1, 1}, BodyType::Static, &arm->transform());
    const Transform* own = &character->transform();
    PhysicsWorld& world = PhysicsWorld::of(scene);
    EXPECT_EQ(names(world.raycastAll({-5, 0}, {1, 0}, 20, Layers::kAll)), "Near Arm Far Hand ");
    EXPECT_EQ(names(world.raycastAll({-5, 0}, {1, 0}, 20, Layers::kAll, own)), "Near Far ");
    EXPECT_EQ(nameOf(world.raycast({1.5f, 0}, {1, 0}, 20, Layers::kAll).collider.get()), "Arm")
        << "starting inside it";
    EXPECT_EQ(nameOf(world.raycast({1.5f, 0}, {1, 0}, 20, Layers::kAll, own).collider.get()),
              "Far");
    EXPECT_EQ(names(world.raycastAll({-5, 0}, {1, 0}, 20, Layers::kAll, &arm->transform())),
              "Near Far ")
        << "a part and what hangs from it";
    // No frame runs before the next cast, so leaving the tree must count at once.
    scene.find("/Character/Arm/Hand")->transform().setParent(nullptr);
    EXPECT_EQ(names(world.raycastAll({-5, 0}, {1, 0}, 20, Layers::kAll, own)), "Near Far Hand ")
        << "a part that left the character";
}

// A shape of another tree that takes the place of one of the character's own
// in the broad phase, made anew or switched back on, is seen by its probes.
TEST_F(QueryTest, RaysSeeWhatTakesThePlaceOfASkippedPart) {
    PhysicsWorld& world = PhysicsWorld::of(scene);
    for (bool switchedOn : {false, true}) {
        SCOPED_TRACE(switchedOn ? "switched back on" : "made anew");
        GameObject* character = scene.createObject("Character");
        GameObject* arm = box("Arm", {1.5f, 0}, {1, 1}, BodyType::Static, &character->transform());
        GameObject* other = nullptr;
        if (switchedOn) {
            other = box("Other", {1.5f, 0}, {1, 1}, BodyType::Static);
            body(other).setSimulated(false);
        }
        const Transform* own = &character->transform();
        // This cast skips the arm while it still exists. If that skip were remembered for the
        // arm's place, the shape that takes over would be missed by the second cast.
        EXPECT_EQ(names(world.raycastAll({-5, 0}, {1, 0}, 20, Layers::kAll, own)), "Near Far ");
        scene.destroyImmediate(arm);
        if (switchedOn)
            body(other).setSimulated(true);
        else
            other = box("Other", {1.5f, 0}, {1, 1}, BodyType::Static);
        EXPECT_EQ(names(world.raycastAll({-5, 0}, {1, 0}, 20, Layers::kAll, own)),
                  "Near Other Far ");
        // Clears the place for the second round, where a leftover box would turn up in the lists.
        scene.destroyImmediate(other);
        scene.destroyImmediate(character);
    }
}

TEST_F(QueryTest, DistanceAndClosestPoint) {
    GameObject* ball = scene.createObject("Ball");
    ball->transform().setPosition(Vec2{0, 3});
    ball->addComponent<CircleCollider>()->setRadius(0.5f);
    // Near's top is at 0.5 and the ball's lowest point at 3 - 0.5 = 2.5, so they are 2 apart. The
    // normal points from the first collider to the second.
    ColliderDistance apart = Physics::distance(&collider(near), &collider(ball));
    ASSERT_TRUE(apart.isValid);
    EXPECT_NEAR(apart.distance, 2, 0.02f);
    EXPECT_NEAR(apart.normal.y, 1, 1e-4f);
    EXPECT_NEAR(apart.pointB.y, 2.5f, 1e-4f);

    ball->transform().setPosition(Vec2{0, 0.8f});
    // The ball now reaches down to 0.8 - 0.5 = 0.3, which is 0.2 below Near's top; overlap is told
    // as a negative distance.
    ColliderDistance overlap = Physics::distance(&collider(near), &collider(ball));
    EXPECT_TRUE(overlap.isOverlapped());
    EXPECT_NEAR(overlap.distance, -0.2f, 0.02f);
    EXPECT_NEAR(overlap.normal.y, 1, 1e-3f);

    Vec2 p = Physics::closestPoint({0.2f, 4}, &collider(near));
    EXPECT_NEAR(p.x, 0.2f, 1e-4f);
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    EXPECT_EQ(Physics::closestPoint({0.1f, 0.1f}, &collider(near)), (Vec2{0.1f, 0.1f}));
    EXPECT_NEAR(collider(near).bounds().size().x, 1, 0.03f);
}

// Passes an emptied Ref to each call in turn. Each must answer as for no collider: an invalid
// distance, the asked point given back, no touch, no overlaps.
TEST_F(QueryTest, DestroyedColliderCountsAsNone) {
    Ref<Collider> gone(&collider(far));
    scene.destroy(far);
    runFrames(1);
    ASSERT_FALSE(gone);
    EXPECT_FALSE(Physics::distance(gone, &collider(near)).isValid);
    EXPECT_FALSE(Physics::distance(&collider(near), gone).isValid);
    EXPECT_EQ(Physics::closestPoint({9, 9}, gone), (Vec2{9, 9}));
    Physics::ignoreCollision(gone, &collider(near));
    EXPECT_FALSE(Physics::getIgnoreCollision(gone, &collider(near)));
    EXPECT_FALSE(body(near).isTouching(gone));
    EXPECT_EQ(Physics::overlapCollider(gone).size(), 0u);
    EXPECT_EQ(names(Physics::raycastAll({-5, 0}, {1, 0})), "Near ");
}

enum class Exemption { None, Pair, Layers };
const char* exemptionName(Exemption e) {
    switch (e) {
        case Exemption::None:
            return "None";
        case Exemption::Pair:
            return "Pair";
        case Exemption::Layers:
            return "Layers";
    }
    return "Unknown";
}
void PrintTo(Exemption e, std::ostream* os) {
    *os << exemptionName(e);
}
class IgnoreTest : public PhysicsTest, public ::testing::WithParamInterface<Exemption> {};

// The faller would come to rest at 0.5 + 0.5 = 1 on the ground. With either exemption it must fall
// through, so ending below -3 shows that nothing held it.
TEST_P(IgnoreTest, ExemptPairsPassThroughEachOther) {
    GameObject* ground = box("Ground", {0, 0}, {4, 1}, BodyType::Static);
    ground->layer = 4;
    GameObject* faller = box("Faller", {0, 2});
    faller->layer = 3;
    runFrames(1);
    if (GetParam() == Exemption::Pair) {
        Physics::ignoreCollision(&collider(ground), &collider(faller));
        // Asks with the two swapped, since an exemption holds both ways round.
        EXPECT_TRUE(Physics::getIgnoreCollision(&collider(faller), &collider(ground)));
    } else if (GetParam() == Exemption::Layers) {
        Physics::ignoreLayerCollision(3, 4);
        EXPECT_TRUE(Physics::getIgnoreLayerCollision(4, 3));
        EXPECT_FALSE(Physics::getIgnoreLayerCollision(3, 3));
    }
    runSeconds(1.5f);
    if (GetParam() == Exemption::None) {
        EXPECT_NEAR(faller->transform().position().y, 1, 0.02f);
        EXPECT_TRUE(body(faller).isTouching(&collider(ground)));
    } else {
        EXPECT_LT(faller->transform().position().y, -3);
    }
}

INSTANTIATE_TEST_SUITE_P(Exemptions, IgnoreTest,
                         ::testing::Values(Exemption::None, Exemption::Pair, Exemption::Layers),
                         [](const auto& info) { return std::string(exemptionName(info.param)); });

// A box asleep on a floor is moved to a layer the floor ignores, with nothing
// else in the world moving: it falls through, however its layer was set.
struct LayerChange {
    std::string name;
    std::function<void(GameObject& resting, GameObject& other)> change;
};
void PrintTo(const LayerChange& c, std::ostream* os) {
    *os << c.name;
}
class LayerChangeTest : public PhysicsTest, public ::testing::WithParamInterface<LayerChange> {};

TEST_P(LayerChangeTest, ABoxAsleepOnTheFloorFallsThroughOnceItsLayerIsIgnored) {
    GameObject* ground = box("Ground", {0, 0}, {4, 1}, BodyType::Static);
    ground->layer = 4;
    GameObject* other = scene.createObject("Other");
    other->layer = 3;
    GameObject* resting = box("Resting", {0, 1});
    Physics::ignoreLayerCollision(3, 4);
    runSeconds(2);
    // The box has to be asleep for the case to mean anything: nothing else moves, so the layer
    // change itself must wake it and drop the old contact.
    ASSERT_FALSE(body(resting).isAwake());
    GetParam().change(*resting, *other);
    runSeconds(1);
    EXPECT_LT(resting->transform().position().y, -1);
}

// One case assigns a number, the other copies the layer of another object; both must reach the
// physics.
INSTANTIATE_TEST_SUITE_P(
    Ways, LayerChangeTest,
    ::testing::Values(LayerChange{"Assigned", [](GameObject& r, GameObject&) { r.layer = 3; }},
                      LayerChange{"CopiedFromAnother",
                                  [](GameObject& r, GameObject& o) { r.layer = o.layer; }}),
    test::ByCaseName{});

TEST_F(PhysicsTest, IgnoringAPairStopsAContactAlreadyTouching) {
    GameObject* ground = box("Ground", {0, 0}, {4, 1}, BodyType::Static);
    GameObject* resting = box("Resting", {0, 1});
    runSeconds(0.5f);
    ASSERT_TRUE(collider(resting).isTouching(&collider(ground)));
    // The pair is already in contact here, so the call must end a touch that exists and not just
    // keep new ones from starting.
    Physics::ignoreCollision(&collider(resting), &collider(ground));
    runSeconds(1);
    EXPECT_LT(resting->transform().position().y, -1);
    Physics::ignoreCollision(&collider(resting), &collider(ground), false);
    EXPECT_FALSE(Physics::getIgnoreCollision(&collider(resting), &collider(ground)));
}

}  // namespace physics_test
