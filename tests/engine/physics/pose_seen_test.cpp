#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/physics/hinge_joint.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/case_names.h"

// Code that runs after a step, before the frame is over, sees the step's pose
// in the transforms, however many steps the frame has and whichever way it
// gets to run.
namespace physics_test {
using namespace eng;

enum class LookFrom { ContactBegin, JointBreak, PhysicsRoutine, LaterStepOfFrame, OtherSystem };

// Compares its transform with its body's pose each time it looks.
class PoseLooker final : public Component {
    QM_COMPONENT(PoseLooker)
  public:
    LookFrom from = LookFrom::ContactBegin;
    int looks = 0;
    float worstOffset = 0, worstTurn = 0;

    void look() {
        const RigidBody& rb = *getComponent<RigidBody>();
        ++looks;
        worstOffset = std::max(worstOffset, distance(transform().position().xy(), rb.position()));
        worstTurn =
            std::max(worstTurn, std::fabs(deltaAngle(transform().rotation(), rb.rotation())));
    }
    void onFirstFrame() override {
        if (from == LookFrom::PhysicsRoutine) startRoutine(lookEveryStep());
    }
    void onContactBegin(const Collision&) override {
        if (from == LookFrom::ContactBegin) look();
    }
    void onJointBreak(Joint&) override {
        if (from == LookFrom::JointBreak) look();
    }
    // The first step of a frame shows the frame before; the later ones follow a step.
    void onPhysicsStep() override {
        if (from == LookFrom::LaterStepOfFrame && stepsThisFrame_ > 0) look();
        ++stepsThisFrame_;
    }
    void onUpdate() override { stepsThisFrame_ = 0; }

  private:
    Routine lookEveryStep() {
        for (;;) {
            co_await NextPhysicsStep();
            look();
        }
    }
    int stepsThisFrame_ = 0;
};
QM_COMPONENT_TYPE(PoseLooker, eng::ExecutionOrder::Default);

// A system of the physics phase that joined after the world.
class LookingSystem final : public SceneSystem {
  public:
    explicit LookingSystem(PoseLooker& looker)
        : SceneSystem(FramePhase::Physics), looker_(looker) {}
    void physicsStep(float) override { looker_.look(); }

  private:
    PoseLooker& looker_;
};

struct LookCase {
    std::string name;
    LookFrom from;
    Interpolation interpolation;
};

class PoseSeenTest : public PhysicsTest, public ::testing::WithParamInterface<LookCase> {
  protected:
    // One step a frame, then two, in turn: half a step is always left over.
    static constexpr float kUnevenFrame = 0.03f;

    // A box spinning as it falls onto a floor: every step turns and moves it.
    GameObject* spinner(Interpolation interpolation) {
        floorAt(0);
        GameObject* b = box("Spinner", {0, 1.5f});
        body(b).setInterpolation(interpolation);
        body(b).setAngularVelocity(400);
        return b;
    }
};

TEST_P(PoseSeenTest, CodeAfterAStepSeesItsPose) {
    const LookCase& c = GetParam();
    GameObject* b = spinner(c.interpolation);
    auto* looker = b->addComponent<PoseLooker>();
    looker->from = c.from;
    if (c.from == LookFrom::JointBreak) {
        // Pinned at its centre to a fixed point, it breaks free at the first step.
        GameObject* pin = box("Pin", {5, 5}, {1, 1}, BodyType::Static);
        auto* hinge = b->addComponent<HingeJoint>();
        hinge->setConnectedBody(&body(pin));
        hinge->setBreakForce(0.01f);
    }
    LookingSystem system(*looker);
    PhysicsWorld::of(scene);
    // Only where it looks: any system stepping after the world is settled for.
    if (c.from == LookFrom::OtherSystem) scene.addSystem(&system);
    runFrames(50, kUnevenFrame);
    scene.removeSystem(&system);
    EXPECT_GT(looker->looks, 0);
    EXPECT_LT(looker->worstOffset, 1e-5f);
    EXPECT_LT(looker->worstTurn, 1e-3f);
}

void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<LookCase> lookCases() {
    std::vector<LookCase> cases;
    for (auto [from, name] : {std::pair{LookFrom::ContactBegin, "ContactBegin"},
                              {LookFrom::JointBreak, "JointBreak"},
                              {LookFrom::PhysicsRoutine, "PhysicsRoutine"},
                              {LookFrom::LaterStepOfFrame, "LaterStepOfFrame"},
                              {LookFrom::OtherSystem, "OtherSystem"}}) {
        cases.push_back({std::string(name) + "Plain", from, Interpolation::None});
        cases.push_back({std::string(name) + "Interpolated", from, Interpolation::Interpolate});
    }
    return cases;
}
INSTANTIATE_TEST_SUITE_P(Looks, PoseSeenTest, ::testing::ValuesIn(lookCases()), test::ByCaseName{});

// Puts its object elsewhere once, in the second step of a frame, and destroys
// another body there: what the step before wrote must not come back over it.
class MoveInLaterStep final : public Component {
    QM_COMPONENT(MoveInLaterStep)
  public:
    Vec2 to;
    Ref<GameObject> victim;
    bool moved = false;
    void onPhysicsStep() override {
        if (stepsThisFrame_++ == 0 || moved) return;
        moved = true;
        transform().setPosition(to);
        if (victim) scene().destroyImmediate(victim.get());
    }
    void onUpdate() override { stepsThisFrame_ = 0; }

  private:
    int stepsThisFrame_ = 0;
};
QM_COMPONENT_TYPE(MoveInLaterStep, eng::ExecutionOrder::Default);

using PoseMoveTest = PhysicsTest;

TEST_F(PoseMoveTest, ABodyMovedByCodeBetweenStepsGoesWhereItWasPut) {
    for (Interpolation mode : {Interpolation::None, Interpolation::Interpolate}) {
        SCOPED_TRACE(mode == Interpolation::None ? "plain" : "interpolated");
        GameObject* moved = box("Moved", {0, 10});
        GameObject* other = box("Other", {3, 10});
        for (GameObject* o : {moved, other}) body(o).setInterpolation(mode);
        auto* mover = moved->addComponent<MoveInLaterStep>();
        mover->to = {-6, 4};
        mover->victim = other;
        for (int frame = 0; frame < 20 && !mover->moved; ++frame) scene.frame(0.03f);
        ASSERT_TRUE(mover->moved);
        EXPECT_NEAR(body(moved).position().x, -6, 1e-4f) << "the step after the move starts there";
        EXPECT_GT(body(moved).position().y, 3.9f);
        runFrames(5, 0.03f);
        EXPECT_NEAR(moved->transform().position().x, -6, 1e-4f);
        scene.destroy(moved);
        runFrames(1);
    }
}

// The move's velocity is taken back with the step's pose, before the frame's
// second step could carry the platform on.
TEST_F(PoseMoveTest, AKinematicMoveStopsAfterTheFirstStepOfAFrameOfTwo) {
    GameObject* k = box("Platform", {0, 0}, {2, 0.2f}, BodyType::Kinematic);
    body(k).movePosition({1, 0.5f});
    runFrames(1, 2 * kFrame);
    EXPECT_NEAR(body(k).position().x, 1, 1e-4f);
    EXPECT_NEAR(k->transform().position().y, 0.5f, 1e-4f);
    EXPECT_EQ(body(k).velocity(), (Vec2{}));
}

}  // namespace physics_test
