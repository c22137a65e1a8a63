#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "tests/support/recorder.h"

using test::Recorder;

namespace {

// Has a per-frame step and nothing else.
class FrameCounter : public eng::Component {
    QM_COMPONENT(FrameCounter)
  public:
    int frames = 0;
    void onUpdate() override { ++frames; }
};
QM_COMPONENT_TYPE(FrameCounter, eng::ExecutionOrder::Default, f("frames", &FrameCounter::frames));

struct LifecycleTest : ::testing::Test {
    void SetUp() override {
        Recorder::journal().clear();
        eng::Time::reset();
    }
    std::vector<std::string> take() {
        auto j = Recorder::journal();
        Recorder::journal().clear();
        return j;
    }
    static int count(const std::vector<std::string>& j, const std::string& entry) {
        return static_cast<int>(std::count(j.begin(), j.end(), entry));
    }
    eng::Scene scene;
};

TEST_F(LifecycleTest, CreatedAndEnabledRunAtOnceFirstFrameComesInALaterFrame) {
    eng::GameObject* obj = scene.createObject("A");
    obj->addComponent<Recorder>();
    EXPECT_EQ(take(), (std::vector<std::string>{"r:created", "r:enabled"}));
    scene.frame(0.01f);  // less than a physics step
    EXPECT_EQ(take(), (std::vector<std::string>{"r:first", "r:update", "r:late"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    scene.createObject("A")->addComponent<Recorder>();
    take();
    scene.frame(0.05f);  // two whole steps of 0.02
    EXPECT_EQ(count(take(), "r:step"), 2);
    eng::Time::setTimeScale(0);
    scene.frame(0.05f);
    auto j = take();
    EXPECT_EQ(count(j, "r:step"), 0);
    EXPECT_EQ(count(j, "r:update"), 1);
    eng::Time::setTimeScale(1);
}

TEST_F(LifecycleTest, StepsPerFrameAreCapped) {
    scene.createObject("A")->addComponent<Recorder>();
    take();
    scene.frame(10.0f);
    EXPECT_EQ(count(take(), "r:step"), eng::Time::maxStepsPerFrame());
}

TEST_F(LifecycleTest, DeactivatingDisablesTheSubtreeAndReactivatingEnablesIt) {
    eng::GameObject* parent = scene.createObject("P");
    eng::GameObject* child = scene.createObject("C", &parent->transform());
    child->addComponent<Recorder>()->label = "c";
    scene.frame(0.01f);
    take();
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(take(), (std::vector<std::string>{"c:disabled"}));
    scene.frame(0.01f);
    EXPECT_TRUE(take().empty());
    parent->setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"c:enabled"}));
}

TEST_F(LifecycleTest, ComponentsOnInactiveObjectsAreCreatedOnFirstActivation) {
    eng::GameObject* obj = scene.createObject("A");
    obj->setActive(false);
    obj->addComponent<Recorder>();
    EXPECT_TRUE(take().empty());
    obj->setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"r:created", "r:enabled"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndReferencesReadAsNoneAfterwards) {
    eng::GameObject* parent = scene.createObject("P");
    eng::GameObject* child = scene.createObject("C", &parent->transform());
    auto* rec = child->addComponent<Recorder>();
    eng::Ref<eng::GameObject> parentRef = parent;
    eng::Ref<Recorder> recRef = rec;
    scene.frame(0.01f);
    take();
    scene.destroy(parent);
    EXPECT_TRUE(parentRef);  // still there until the frame ends
    scene.frame(0.01f);
    auto j = take();
    EXPECT_EQ(j.back(), "r:destroyed");
    EXPECT_EQ(count(j, "r:disabled"), 1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    eng::GameObject* obj = scene.createObject("A");
    eng::Ref<Recorder> rec = obj->addComponent<Recorder>();
    scene.destroy(rec.get());
    scene.frame(0.01f);
    EXPECT_FALSE(rec);
    EXPECT_EQ(obj->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(scene.objectCount(), 1u);
}

TEST_F(LifecycleTest, TimedDestroyWaitsForScaledTime) {
    eng::Ref<eng::GameObject> obj = scene.createObject("A");
    scene.destroy(obj.get(), 0.1f);
    for (int i = 0; i < 5; ++i) scene.frame(0.0166667f);
    EXPECT_TRUE(obj);
    for (int i = 0; i < 2; ++i) scene.frame(0.0166667f);
    EXPECT_FALSE(obj);
}

TEST_F(LifecycleTest, ExecutionOrderAndDisabledComponentsGetNoUpdates) {
    eng::GameObject* obj = scene.createObject("A");
    auto* a = obj->addComponent<Recorder>();
    a->label = "a";
    auto* b = obj->addComponent<Recorder>();
    b->label = "b";
    scene.frame(0.01f);
    take();
    a->setEnabled(false);
    scene.frame(0.01f);
    auto j = take();
    EXPECT_EQ(count(j, "a:update"), 0);
    EXPECT_EQ(count(j, "b:update"), 1);
    EXPECT_EQ(j.front(), "a:disabled");
}

TEST_F(LifecycleTest, EachClassIsSteppedThroughTheHooksItOverridesOnly) {
    const eng::StepHooks& counter = FrameCounter::staticType().stepHooks();
    EXPECT_FALSE(counter.physicsStep);
    EXPECT_TRUE(counter.update);
    EXPECT_FALSE(counter.lateUpdate);
    const eng::StepHooks& recorder = Recorder::staticType().stepHooks();
    EXPECT_TRUE(recorder.physicsStep && recorder.update && recorder.lateUpdate);

    eng::GameObject* obj = scene.createObject("A");
    auto* counterA = obj->addComponent<FrameCounter>();
    auto* rec = obj->addComponent<Recorder>();
    auto* counterB = obj->addComponent<FrameCounter>();
    scene.frame(0.02f);
    counterA->setEnabled(false);
    scene.destroy(rec);
    scene.frame(0.02f);
    scene.frame(0.02f);
    EXPECT_EQ(counterA->frames, 1);
    EXPECT_EQ(counterB->frames, 3) << "others leaving does not skip anyone";
}

TEST_F(LifecycleTest, AComponentAskedToGoTwiceGoesOnce) {
    eng::GameObject* obj = scene.createObject("A");
    eng::Ref<Recorder> rec = obj->addComponent<Recorder>();
    scene.destroy(rec.get());
    scene.destroy(rec.get());
    scene.frame(0.01f);
    EXPECT_FALSE(rec);
    EXPECT_EQ(count(take(), "r:destroyed"), 1);
}

TEST_F(LifecycleTest, ClearDestroysEverythingAtOnce) {
    scene.createObject("A")->addComponent<Recorder>();
    scene.createObject("B")->addComponent<Recorder>();
    take();
    scene.clear();
    EXPECT_EQ(count(take(), "r:destroyed"), 2);
    EXPECT_TRUE(scene.roots().empty());
}

}  // namespace
