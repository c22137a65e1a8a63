/*
 * Builds one scene with many kinds of contact, lets it settle, applies a single change and
 * compares two answers about touching. One is the body's own, the other is gathered from its
 * attached colliders. The comparison runs before the change, one frame after it and a second
 * later, so a count that slips when contacts end, begin or move to another body shows up. Each
 * entry in the list of changes runs as its own test on a fresh fixture.
 */
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
using namespace eng;

// A body keeps count of its touching contacts so that its contact queries can
// answer "none" without reading the simulation. Each case changes a varied
// scene in one way that makes or ends contacts; after it, every body's count
// must agree with what walking its colliders' contacts finds.
struct TouchingChange {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the other entries.
    const char* name;
    // Applied once to the settled scene. It may destroy objects, which leaves the fixture's plain
    // pointers to them unusable afterwards.
    std::function<void(class TouchingCountTest&)> change;
};

class TouchingCountTest : public PhysicsTest, public ::testing::WithParamInterface<TouchingChange> {
  public:
    // The changes below reach into the scene from outside the class.
    using PhysicsTest::body;
    using PhysicsTest::collider;
    using PhysicsTest::runFrames;
    using PhysicsTest::scene;

    TouchingCountTest() {
        floor = floorAt(0);
        // The stack starts with gaps of 0.05: Bottom ends at 1.0 and Middle begins at 1.05. Its
        // contacts are thus made by falling during the settling second.
        bottom = add(box("Bottom", {0, 0.5f}));
        middle = add(box("Middle", {0, 1.55f}));
        top = add(box("Top", {0, 2.6f}));
        // Afloat, touched by nothing but the trigger around it.
        far = add(box("Far", {8, 6}));
        body(far).setGravityScale(0);
        ball = add(scene.createObject("Ball"));
        ball->transform().setPosition(Vec2{3, 0.5f});
        ball->addComponent<RigidBody>();
        ball->addComponent<CircleCollider>()->setRadius(0.5f);
        // Two colliders on one body: the child's shapes hang on its parent's body.
        pair = add(box("Pair", {-3, 0.5f}));
        limb = scene.createObject("Limb", &pair->transform());
        limb->transform().setPosition(Vec2{-3, 1.5f});
        limb->addComponent<CircleCollider>()->setRadius(0.5f);
        // Its overlaps count as touching too.
        trigger = scene.createObject("Trigger");
        trigger->transform().setPosition(Vec2{8, 6});
        auto* area = trigger->addComponent<BoxCollider>();
        area->setSize({0.5f, 0.5f});
        area->setIsTrigger(true);
    }

    GameObject* add(GameObject* o) {
        // Held as a Ref because a change may destroy the object; the check then gets null and
        // skips it, where a plain pointer would dangle.
        bodies.emplace_back(o);
        return o;
    }

    void expectCountsMatchWalk(const std::string& when) {
        for (const Ref<GameObject>& ref : bodies) {
            GameObject* o = ref.get();
            // A body that was destroyed has nothing to compare, while one that is merely disabled
            // is still checked.
            RigidBody* rb = o ? o->getComponent<RigidBody>() : nullptr;
            if (!rb) continue;
            bool walked = false;
            std::size_t points = 0;
            for (Collider* c : rb->attachedColliders()) {
                // Once one collider touches, the rest are no longer asked, but their contact
                // points are still added up below.
                walked = walked || c->isTouchingLayers();
                points += c->contacts().size();
            }
            // Both forms of the question are checked against the walk, since a stale count could
            // make the body claim to touch nothing while its colliders have contacts.
            EXPECT_EQ(rb->touchesNothing(), !walked) << o->name << ", " << when;
            EXPECT_EQ(rb->isTouchingLayers(), walked) << o->name << ", " << when;
            EXPECT_EQ(rb->contacts().size(), points) << o->name << ", " << when;
        }
    }

    GameObject *floor, *bottom, *middle, *top, *far, *ball, *pair, *limb, *trigger;
    std::vector<Ref<GameObject>> bodies;
};

TEST_P(TouchingCountTest, CountAgreesWithTheContactsAfterEachChange) {
    runSeconds(1);
    // Guards against an empty test: if nothing touched, the counts would agree whatever the change
    // did.
    ASSERT_FALSE(body(bottom).touchesNothing()) << "the stack has settled";
    ASSERT_TRUE(body(far).isTouching(collider(trigger)));
    expectCountsMatchWalk("settled");
    GetParam().change(*this);
    // Contacts begin and end as the world steps, so the change needs a frame before the two
    // answers are compared.
    runFrames(1);
    expectCountsMatchWalk("the frame after");
    // Gives slower results time to happen, such as boxes falling after their support has gone.
    runSeconds(1);
    expectCountsMatchWalk("a second after");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TouchingCountTest,
    ::testing::Values(
        TouchingChange{"LiftedOff",
                       [](TouchingCountTest& t) {
                           t.top->transform().setPosition(Vec2{0, 6});
                       }},
        TouchingChange{"ColliderDisabled",
                       [](TouchingCountTest& t) { t.collider(t.middle).setEnabled(false); }},
        TouchingChange{"ColliderDestroyed",
                       [](TouchingCountTest& t) { t.scene.destroy(&t.collider(t.middle)); }},
        TouchingChange{"ObjectDestroyed", [](TouchingCountTest& t) { t.scene.destroy(t.middle); }},
        TouchingChange{"FloorDestroyed", [](TouchingCountTest& t) { t.scene.destroy(t.floor); }},
        TouchingChange{"BodyDisabled",
                       [](TouchingCountTest& t) { t.body(t.middle).setEnabled(false); }},
        TouchingChange{"BodyDisabledAndEnabledAgain",
                       [](TouchingCountTest& t) {
                           t.body(t.middle).setEnabled(false);
                           // The frame in between lets the contacts end, so that enabling the body
                           // has to count them afresh.
                           t.runFrames(1);
                           t.body(t.middle).setEnabled(true);
                       }},
        TouchingChange{"NotSimulated",
                       [](TouchingCountTest& t) { t.body(t.middle).setSimulated(false); }},
        TouchingChange{"SimulatedAgain",
                       [](TouchingCountTest& t) {
                           t.body(t.middle).setSimulated(false);
                           t.runFrames(1);
                           t.body(t.middle).setSimulated(true);
                       }},
        TouchingChange{
            "MadeStatic",
            [](TouchingCountTest& t) { t.body(t.bottom).setBodyType(BodyType::Static); }},
        TouchingChange{"LayerIgnored",
                       [](TouchingCountTest& t) {
                           Physics::ignoreLayerCollision(0, 9);
                           // Only Middle changes layer, so it loses its contacts with both
                           // neighbours on layer 0 while theirs with others remain.
                           t.middle->layer = 9;
                       }},
        TouchingChange{"PairIgnored",
                       [](TouchingCountTest& t) {
                           // The ball rests on the floor, so ignoring the pair ends an existing
                           // contact and lets the ball fall.
                           Physics::ignoreCollision(t.collider(t.ball), t.collider(t.floor));
                       }},
        TouchingChange{"MadeATrigger",
                       [](TouchingCountTest& t) { t.collider(t.middle).setIsTrigger(true); }},
        TouchingChange{"TriggerMovedAway",
                       [](TouchingCountTest& t) {
                           t.trigger->transform().setPosition(Vec2{0, 20});
                           // Far floats without moving and may have gone to sleep, so it is woken
                           // for the step to look at its overlap again.
                           t.body(t.far).wakeUp();
                       }},
        TouchingChange{
            "ColliderMovedToAnotherBody",
            [](TouchingCountTest& t) { t.limb->transform().setParent(&t.far->transform()); }},
        TouchingChange{"FastBodyLands",
                       [](TouchingCountTest& t) {
                           t.body(t.far).setCollisionDetection(CollisionDetection::Continuous);
                           t.far->transform().setPosition(Vec2{0, 8});
                           // From 7.5 down to the top of the stack near 3 is 4.5 units, covered in
                           // about 0.015 s at this speed. Continuous detection keeps it from
                           // passing through.
                           t.body(t.far).setVelocity({0, -300});
                       }},
        TouchingChange{"WokenAndPushed",
                       [](TouchingCountTest& t) {
                           // Sends the ball from x = 3 towards the stack; the gap of 2 units
                           // closes in about 0.1 s, so the hit falls within the last second.
                           t.body(t.ball).setVelocity({-20, 0});
                       }}),
    [](const ::testing::TestParamInfo<TouchingChange>& info) {
        return std::string(info.param.name);
    });

}  // namespace physics_test
