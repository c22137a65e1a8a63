#include <gtest/gtest.h>

#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace {

// Counts how far each of its routines got.
class Stepper : public eng::Component {
    QM_COMPONENT(Stepper)
  public:
    int frames = 0, seconds = 0, real = 0, steps = 0, until = 0;
    bool flag = false;

    eng::Routine everyFrame() {
        for (;;) {
            co_await eng::NextFrame();
            ++frames;
        }
    }
    eng::Routine afterSeconds(double s) {
        co_await eng::WaitSeconds(s);
        ++seconds;
    }
    eng::Routine afterRealSeconds(double s) {
        co_await eng::WaitRealSeconds(s);
        ++real;
    }
    eng::Routine everyStep() {
        for (;;) {
            co_await eng::NextPhysicsStep();
            ++steps;
        }
    }
    eng::Routine whenFlagged() {
        co_await eng::WaitUntil{[this] { return flag; }};
        ++until;
    }
    eng::Routine failing() {
        co_await eng::NextFrame();
        throw std::runtime_error("boom");
    }
};
QM_COMPONENT_TYPE(Stepper, eng::ExecutionOrder::Default, );

struct RoutineTest : ::testing::Test {
    void SetUp() override { eng::Time::reset(); }
    void TearDown() override { eng::Time::reset(); }
    void frames(int n, float dt = 0.0166667f) {
        for (int i = 0; i < n; ++i) scene.frame(dt);
    }
    eng::Scene scene;
    eng::GameObject* obj = scene.createObject("A");
    Stepper* s = obj->addComponent<Stepper>();
};

TEST_F(RoutineTest, NextFrameResumesInTheFollowingFrameNotTheSameOne) {
    s->startRoutine(s->everyFrame());
    EXPECT_EQ(s->frames, 0);
    frames(3);
    EXPECT_EQ(s->frames, 3);
}

TEST_F(RoutineTest, ScaledWaitsStopWithTimeButRealWaitsGoOn) {
    s->startRoutine(s->afterSeconds(0.1));
    s->startRoutine(s->afterRealSeconds(0.1));
    eng::Time::setTimeScale(0);
    frames(10);
    EXPECT_EQ(s->seconds, 0);
    EXPECT_EQ(s->real, 1);
    eng::Time::setTimeScale(1);
    frames(7);
    EXPECT_EQ(s->seconds, 1);
}

TEST_F(RoutineTest, PhysicsStepWaitsFollowTheSteps) {
    s->startRoutine(s->everyStep());
    frames(1, 0.05f);
    EXPECT_EQ(s->steps, 2);
}

TEST_F(RoutineTest, WaitUntilResumesOnceTheConditionHolds) {
    s->startRoutine(s->whenFlagged());
    frames(2);
    EXPECT_EQ(s->until, 0);
    s->flag = true;
    frames(1);
    EXPECT_EQ(s->until, 1);
}

TEST_F(RoutineTest, StopAllAndDeactivationEndTheRoutines) {
    s->startRoutine(s->everyFrame());
    frames(1);
    s->stopAllRoutines();
    frames(2);
    EXPECT_EQ(s->frames, 1);
    s->startRoutine(s->everyFrame());
    obj->setActive(false);
    obj->setActive(true);
    frames(2);
    EXPECT_EQ(s->frames, 1);
    EXPECT_EQ(scene.routines().count(), 0u);
}

TEST_F(RoutineTest, DestroyedOwnerEndsItsRoutinesAndAFailingRoutineIsDropped) {
    s->startRoutine(s->failing());
    frames(1);
    EXPECT_EQ(scene.routines().count(), 0u);
    s->startRoutine(s->everyFrame());
    scene.destroy(obj);
    frames(2);
    EXPECT_EQ(scene.routines().count(), 0u);
}

}  // namespace
