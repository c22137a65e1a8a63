/*
 * Steps small physics scenes and checks that a rigid body and its object's transform agree on
 * where the object is. A stepped body writes its pose to the transform, while a transform changed
 * by code, or by a parent that moved, puts the body there on the next step. The tests cover
 * falling, reparenting, one-step moves, interpolation, nested bodies, mass and deactivation. A
 * change therefore has to be followed by a frame before the body's side is read, except for mass,
 * impulses and activation, which are read back at once.
 */
#include "engine/scene/fields.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
using namespace eng;

using RigidBodyTest = PhysicsTest;

TEST_F(RigidBodyTest, BoxFallsAndRestsOnEdgeFloor) {
    floorAt(0);
    GameObject* b = box("Box", {0.3f, 3});
    runSeconds(0.3f);
    // After 0.3 s at gravity 10 the box has dropped roughly 0.45 and moves at about -3, so both
    // bounds leave plenty of room.
    EXPECT_LT(b->transform().position().y, 3) << "gravity pulls it down";
    EXPECT_LT(body(b).velocity().y, -1);
    runSeconds(3);
    // The box is one unit high, so at rest on a floor at 0 its centre is at 0.5; the tolerance
    // leaves room for the solver's contact slack.
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(b->transform().position().x, 0.3f, 1e-3f);
    EXPECT_NEAR(b->transform().rotation(), 0, 0.1f);
    EXPECT_NEAR(body(b).velocity().magnitude(), 0, 1e-2f);
    // Exact equality holds because an uninterpolated body's transform shows the pose of its last
    // step, not a blend.
    EXPECT_EQ(body(b).position(), b->transform().position().xy());
}

TEST_F(RigidBodyTest, BodyUnderTurnedParentFallsInWorldAndKeepsGoingWhenReparented) {
    GameObject* parent = scene.createObject("Parent");
    parent->transform().setPosition(Vec2{2, 1});
    parent->transform().setRotation(30);
    // With a turn of 30 degrees and a scale of 2 above it, a fall applied in local space would
    // drift sideways and cover the wrong distance; the world x check would catch either.
    parent->transform().setLocalScale({2, 2, 1});
    GameObject* b = box("Child", {1, 5}, {1, 1}, BodyType::Dynamic, &parent->transform());
    runFrames(10);
    EXPECT_NEAR(b->transform().position().x, 1, 1e-4f) << "straight down in the world";
    EXPECT_LT(b->transform().position().y, 5);
    Vec2 before = b->transform().position().xy();
    b->transform().setParent(nullptr);
    runFrames(1);
    EXPECT_NEAR(b->transform().position().x, before.x, 1e-4f);
    // Gravity has acted for ten frames under the parent and one after leaving it, hence 11 frames'
    // worth of speed. Had reparenting been taken for a move that resets the body, only one frame's
    // worth would be left.
    EXPECT_NEAR(body(b).velocity().y, -10 * 11 * kFrame, 0.01f) << "no teleport, velocity kept";
    EXPECT_LT(b->transform().position().y, before.y);
}

TEST_F(RigidBodyTest, MovingTransformByCodeMovesBody) {
    floorAt(0);
    GameObject* b = box("Box", {0, 0.5f});
    runSeconds(1);
    b->transform().setPosition(Vec2{4, 2});
    b->transform().setRotation(30);
    // The transform answers with the new position straight away; the body takes it up in the frame
    // below.
    EXPECT_EQ(b->transform().position().xy(), (Vec2{4, 2}));
    runFrames(1);
    EXPECT_NEAR(body(b).position().x, 4, 1e-4f);
    // The step adds gravity to the velocity first and then moves by it, so a body starting from
    // rest at 2 falls 10 * kFrame * kFrame within that one step.
    EXPECT_NEAR(body(b).position().y, 2 - 10 * kFrame * kFrame, 1e-3f);
    EXPECT_NEAR(body(b).rotation(), 30, 1e-3f);

    // A body on a moved parent moves with it.
    GameObject* holder = scene.createObject("Holder");
    GameObject* held = box("Held", {10, 5}, {1, 1}, BodyType::Kinematic, &holder->transform());
    holder->transform().setPosition(Vec2{-3, 1});
    runFrames(1);
    // The holder went from the origin to (-3, 1) and nobody touched the child's own transform, so
    // the body has to land at (10 - 3, 5 + 1).
    EXPECT_NEAR(body(held).position().x, 7, 1e-4f);
    EXPECT_NEAR(body(held).position().y, 6, 1e-4f);
}

TEST_F(RigidBodyTest, KinematicMoveReachesTargetInOneStepAndStops) {
    GameObject* k = box("Platform", {0, 0}, {2, 0.2f}, BodyType::Kinematic);
    body(k).movePosition({1, 0.5f});
    body(k).moveRotation(45);
    runFrames(1);
    EXPECT_NEAR(body(k).position().x, 1, 1e-4f);
    EXPECT_NEAR(body(k).position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(body(k).rotation(), 45, 1e-3f);
    EXPECT_NEAR(k->transform().position().x, 1, 1e-4f);
    runFrames(3);
    // The target is used up by the step that reaches it. If the velocity that made the move stayed
    // on, the platform would slide on during these three frames.
    EXPECT_NEAR(body(k).position().x, 1, 1e-4f) << "a one-step move";
    EXPECT_EQ(body(k).velocity(), (Vec2{}));
}

// A kinematic body gets back the velocity it had before the move; a dynamic
// one keeps the velocity that made the move.
TEST_F(RigidBodyTest, AMoveGivesBackTheVelocityBeforeItOnlyToAKinematicBody) {
    struct Case {
        BodyType type;
        Vec2 velocityAfter;
        // Both bodies are told to hold their angle. The kinematic one gets its spin of 30 back
        // afterwards, while the dynamic one keeps the zero spin that held it.
        float spinAfter;
    };
    float y = 0;
    for (Case c :
         {Case{BodyType::Kinematic, {2, 0}, 30}, Case{BodyType::Dynamic, {1 / kFrame, 0}, 0}}) {
        // Raising y by 5 for each case, to 5 and then 10, keeps the second box clear of the first,
        // which stays in the scene.
        GameObject* b = box("Moved", {0, y += 5}, {1, 1}, c.type);
        body(b).setGravityScale(0);
        // Without drag or gravity nothing but the move can alter the velocities compared below.
        body(b).setAngularDrag(0);
        body(b).setVelocity({2, 0});
        body(b).setAngularVelocity(30);
        runFrames(1);
        // The frame before this has already carried the body along at speed 2, so the target is
        // measured from where it is now, not from where it was made.
        Vec2 from = body(b).position();
        body(b).movePosition(from + Vec2{1, 0});
        body(b).moveRotation(body(b).rotation());
        runFrames(1);
        EXPECT_NEAR(body(b).position().x, from.x + 1, 1e-3f) << static_cast<int>(c.type);
        EXPECT_NEAR(body(b).velocity().x, c.velocityAfter.x, 1e-2f) << static_cast<int>(c.type);
        EXPECT_NEAR(body(b).velocity().y, c.velocityAfter.y, 1e-3f) << static_cast<int>(c.type);
        EXPECT_NEAR(body(b).angularVelocity(), c.spinAfter, 1e-2f) << static_cast<int>(c.type);
    }
}

TEST_F(RigidBodyTest, DynamicMoveRotationReachesAngleOverNextStep) {
    GameObject* b = box("Free", {0, 0});
    body(b).setGravityScale(0);
    // Drag would slow the turn within the step, so arriving at exactly -20 shows that the move
    // makes up for it.
    body(b).setAngularDrag(2);
    body(b).moveRotation(-20);
    runFrames(1);
    EXPECT_NEAR(body(b).rotation(), -20, 1e-3f);
    EXPECT_NEAR(b->transform().rotation(), -20, 1e-3f);
    // It takes the shorter way round.
    body(b).moveRotation(330);
    runFrames(1);
    EXPECT_NEAR(body(b).rotation(), -30, 1e-3f);
}

TEST_F(RigidBodyTest, InterpolationShowsBetweenStepsWithoutMovingTheBody) {
    GameObject* plain = box("Plain", {0, 10});
    GameObject* smooth = box("Smooth", {3, 10});
    body(smooth).setInterpolation(Interpolation::Interpolate);
    // Height of the body before the latest step that moved it: the upper end of the range an
    // interpolated pose may be shown in while falling.
    float lastStepY = 10;
    for (int frame = 0; frame < 60; ++frame) {
        float before = body(smooth).position().y;
        scene.frame(1.0f / 60);
        // The uninterpolated twin falls from the same height, so any difference would mean that
        // showing a blended pose had fed back into the simulation.
        EXPECT_FLOAT_EQ(body(smooth).position().y, body(plain).position().y) << frame;
        float shown = smooth->transform().position().y;
        float now = body(smooth).position().y;
        // A frame need not contain a step. When the body has not moved, the earlier bound still
        // holds and must not be replaced by the current height.
        if (now != before) lastStepY = before;
        EXPECT_LE(shown, lastStepY + 1e-5f) << frame;
        EXPECT_GE(shown, now - 1e-5f) << frame;
    }
    EXPECT_NE(smooth->transform().position().y, body(smooth).position().y);
    EXPECT_NEAR(smooth->transform().position().x, 3, 1e-5f);

    // Moved by code it still goes where it is put.
    smooth->transform().setPosition(Vec2{-4, 20});
    scene.frame(1.0f / 60);
    scene.frame(1.0f / 60);
    EXPECT_NEAR(body(smooth).position().x, -4, 1e-4f);
    EXPECT_GT(body(smooth).position().y, 19);
    EXPECT_NEAR(smooth->transform().position().x, -4, 1e-4f);
}

// Puts its object elsewhere as it first enters a trigger: between the step
// that wrote its pose and the interpolated write of the same frame.
class MoveOnFirstTrigger final : public Component {
    QM_COMPONENT(MoveOnFirstTrigger)
  public:
    Vec2 to;
    // Keeps later triggers from placing the object again, and tells the test's loop when to stop.
    bool moved = false;
    void onTriggerEnter(Collider&) override {
        if (moved) return;
        moved = true;
        transform().setPosition(to);
    }
};
QM_COMPONENT_TYPE(MoveOnFirstTrigger, eng::ExecutionOrder::Default);

TEST_F(RigidBodyTest, InterpolationLeavesABodyMovedByCodeAfterTheStep) {
    GameObject* sensor = box("Sensor", {0, 0}, {4, 1}, BodyType::Static);
    collider(sensor).setIsTrigger(true);
    GameObject* b = box("Falling", {0, 2});
    body(b).setInterpolation(Interpolation::Interpolate);
    auto* mover = b->addComponent<MoveOnFirstTrigger>();
    mover->to = {5, 8};
    // The box's lower side starts at 1.5 and the sensor's top is at 0.5, so it enters after
    // falling one unit, about 0.45 s. The limit of 100 frames ends the loop if the trigger is not
    // reported.
    for (int frame = 0; frame < 100 && !mover->moved; ++frame) scene.frame(kFrame);
    ASSERT_TRUE(mover->moved);
    // No frame has run since the trigger fired, so this shows that the interpolated write of that
    // same frame left the new position alone.
    EXPECT_NEAR(b->transform().position().x, 5, 1e-5f);
    EXPECT_NEAR(b->transform().position().y, 8, 1e-5f);
    scene.frame(kFrame);
    EXPECT_NEAR(body(b).position().x, 5, 1e-4f) << "the body follows on the next step";
    EXPECT_GT(body(b).position().y, 7.9f);
}

// A falling body carries a static one (which follows its transform) and,
// under that, a body floating in place: each frame every transform shows its
// own body, however the ones above it moved, with and without interpolation.
TEST_F(RigidBodyTest, NestedBodiesEachShowTheirOwnPose) {
    for (Interpolation mode : {Interpolation::None, Interpolation::Interpolate}) {
        SCOPED_TRACE(mode == Interpolation::None ? "plain" : "interpolated");
        GameObject* top = box("Top", {0, 10});
        GameObject* carried = box("Carried", {2, 10}, {1, 1}, BodyType::Static, &top->transform());
        GameObject* floating =
            box("Floating", {4, 10}, {1, 1}, BodyType::Dynamic, &carried->transform());
        // Without gravity the body stays at (4, 10), so any movement its transform shows must have
        // leaked down from the falling parents.
        body(floating).setGravityScale(0);
        body(top).setInterpolation(mode);
        body(floating).setInterpolation(mode);
        for (int frame = 0; frame < 30; ++frame) {
            scene.frame(1.0f / 60);
            Vec2 shown = floating->transform().position().xy();
            EXPECT_NEAR(shown.x, 4, 1e-4f) << frame;
            EXPECT_NEAR(shown.y, 10, 1e-4f) << frame;
            EXPECT_NEAR(carried->transform().position().y, top->transform().position().y, 1e-4f)
                << frame;
        }
        EXPECT_LT(top->transform().position().y, 9.5f) << "the top one fell";
        // The second pass builds the same boxes in the same places, so the first hierarchy has to
        // be gone before it starts.
        scene.destroy(top);
        runFrames(1);
    }
}

// Bodies floating in place under falling ones, moved from one hierarchy to
// another, joined and destroyed between frames: each frame the floating ones
// are shown where they float, so each was written after the bodies above it.
TEST_F(RigidBodyTest, BodiesShowTheirOwnPoseAsHierarchiesChange) {
    for (Interpolation mode : {Interpolation::None, Interpolation::Interpolate}) {
        SCOPED_TRACE(mode == Interpolation::None ? "plain" : "interpolated");
        // Objects without gravity, each with the world position it must go on being shown at.
        std::vector<std::pair<GameObject*, Vec2>> floating;
        auto add = [&](const char* name, Vec2 at, GameObject* parent, float gravity) {
            GameObject* o = box(name, at, {1, 1}, BodyType::Dynamic, &parent->transform());
            body(o).setInterpolation(mode);
            body(o).setGravityScale(gravity);
            if (gravity == 0) floating.push_back({o, at});
            return o;
        };
        // A common root for both falling bodies, so that destroying it at the end of a pass clears
        // up whatever is left.
        GameObject* holder = scene.createObject("Holder");
        GameObject* first = add("First", {0, 10}, holder, 1);
        GameObject* second = add("Second", {5, 10}, holder, 1);
        GameObject* moved = add("Moved", {0, 20}, first, 0);
        auto shownInPlace = [&](const char* when) {
            for (int frame = 0; frame < 5; ++frame) {
                scene.frame(kFrame);
                for (auto& [o, at] : floating) {
                    EXPECT_NEAR(o->transform().position().x, at.x, 1e-4f) << when << o->name;
                    EXPECT_NEAR(o->transform().position().y, at.y, 1e-4f) << when << o->name;
                }
            }
        };
        shownInPlace("at first");
        moved->transform().setParent(&second->transform());
        shownInPlace("moved to the other hierarchy");
        // This makes a chain of three bodies, Second above Moved above Joined, where the lower two
        // must stay put while the top one falls.
        add("Joined", {10, 20}, moved, 0);
        shownInPlace("one joined below");
        // The list holds plain pointers, and both objects in it hang below Second, so it is
        // emptied before they go.
        floating.clear();
        scene.destroy(second);
        runFrames(1);
        for (int frame = 0; frame < 5; ++frame) {
            scene.frame(kFrame);
            EXPECT_LT(first->transform().position().y, 10) << "the one left still falls";
        }
        scene.destroy(holder);
        runFrames(1);
    }
}

TEST_F(RigidBodyTest, MassFollowsDensityOrIsSetDirectly) {
    GameObject* b = box("Box", {0, 0}, {2, 1});
    RigidBody& rb = body(b);
    // The box has an area of 2, so a mass of 1 shows that density plays no part until auto mass is
    // switched on.
    EXPECT_FLOAT_EQ(rb.mass(), 1) << "set mass by default";
    float inertia = rb.inertia();
    rb.setMass(4);
    EXPECT_FLOAT_EQ(rb.mass(), 4);
    EXPECT_NEAR(rb.inertia(), inertia * 4, 1e-3f) << "inertia scales with mass";
    rb.setUseAutoMass(true);
    collider(b).setDensity(3);
    // Density 3 times area 2 * 1 gives 6, and the change of density reaches the mass without a
    // step.
    EXPECT_NEAR(rb.mass(), 6, 0.1f) << "density times area";
    rb.addForce({0, 60}, ForceMode::Impulse);
    // An impulse changes the velocity at once by impulse over mass, here 60 / 6 = 10.
    EXPECT_NEAR(rb.velocity().y, 10, 0.2f);
}

TEST_F(RigidBodyTest, DeactivatedBodyLeavesWorldAndComesBack) {
    GameObject* b = box("Box", {0, 0});
    body(b).setVelocity({1, 0});
    b->setActive(false);
    EXPECT_FALSE(body(b).inWorld());
    // No frame has run since the deactivation, so queries must stop finding the body right away.
    EXPECT_EQ(Physics::overlapPoint({0, 0}), nullptr);
    runFrames(5);
    b->setActive(true);
    EXPECT_EQ(Physics::overlapPoint({0, 0}), &collider(b));
    // The velocity is exactly what was set: the five frames spent inactive added no gravity, and
    // the body is still at the origin.
    EXPECT_EQ(body(b).velocity(), (Vec2{1, 0}));
}

}  // namespace physics_test
