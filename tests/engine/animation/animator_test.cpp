#include <gtest/gtest.h>

#include <functional>

#include "engine/animation/animator.h"
#include "tests/engine/animation/animation_fixture.h"
#include "tests/engine/animation/event_listener.h"

namespace {

struct AnimatorTest : test::AnimationFixture {
    void SetUp() override {
        AnimationFixture::SetUp();
        body->transform().setLocalPosition({0, 5});
        arm->transform().setLocalRotation(7);
        animator = body->addComponent<eng::Animator>();
        listener = body->addComponent<test::EventListener>();
        animator->setControllerPath("Test/Poses");
    }
    eng::Animator* animator = nullptr;
    test::EventListener* listener = nullptr;
};

TEST_F(AnimatorTest, StartsInItsDefaultStateAndListsItsClips) {
    EXPECT_EQ(animator->currentStateName(), "Empty");
    EXPECT_EQ(animator->clipNames(), (std::vector<std::string>{"Wave", "Sit"}));
    EXPECT_TRUE(animator->hasState("Sit"));
    EXPECT_FALSE(animator->play("Dance"));
    EXPECT_EQ(animator->currentStateName(), "Empty");
}

TEST_F(AnimatorTest, SwitchingStatesRestoresWhatTheNewStateDoesNotAnimate) {
    animator->play("Wave", 0, 0);
    seconds(0.5f);
    EXPECT_NEAR(arm->transform().localRotation(), 90, 1e-3);
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-3);
    animator->play("Sit", 0, 0);
    seconds(0.5f);  // at twice the speed the clip is over and held
    EXPECT_FLOAT_EQ(arm->transform().localRotation(), 7);
    EXPECT_FLOAT_EQ(body->transform().localPosition().y, -1);
    EXPECT_NEAR(animator->normalizedTime(), 2, 1e-3);
    animator->play("Empty", 0, 0);
    seconds(0.1f);
    EXPECT_FLOAT_EQ(body->transform().localPosition().y, 5);
}

TEST_F(AnimatorTest, WhatNoStateAnimatesIsPutBackEveryFrame) {
    animator->play("Wave", 0, 0);
    seconds(0.1f);
    body->transform().setLocalPosition({0, 2});
    seconds(0.1f);
    EXPECT_FLOAT_EQ(body->transform().localPosition().y, 5);
    animator->play("Sit", 0, 0);
    seconds(0.1f);
    arm->transform().setLocalRotation(40);
    seconds(0.1f);
    EXPECT_FLOAT_EQ(arm->transform().localRotation(), 7);
}

// Frames with nothing written skip the defaults, so every way of writing a
// transform's local pose must count as a write.
TEST_F(AnimatorTest, DefaultsComeBackHoweverTheirTransformIsWritten) {
    struct Case {
        const char* name;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"world position",
         [&] {
             hand->transform().setPosition(eng::Vec2{3, 1});
         }},
        {"world rotation", [&] { arm->transform().setRotation(30); }},
        {"both at once",
         [&] {
             body->transform().setPositionAndRotation({0, 2, 0}, 0);
         }},
        {"a new parent",
         [&] {
             arm->transform().setLocalPosition({1, 0});
             hand->transform().setParent(&body->transform());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seconds(2 * kFrame);  // the defaults written back, then found in place
        c.write();
        seconds(kFrame);
        EXPECT_FLOAT_EQ(body->transform().localPosition().y, 5);
        EXPECT_FLOAT_EQ(arm->transform().localRotation(), 7);
        EXPECT_FLOAT_EQ(hand->transform().localPosition().x, 0);
    }
}

TEST_F(AnimatorTest, PlayingTheCurrentStateWithoutATimeKeepsItGoing) {
    animator->play("Wave", 0, 0);
    seconds(0.3f);
    animator->play("Wave");
    EXPECT_NEAR(animator->stateTime(), 0.3f, 1e-4);
    animator->playInFixedTime("Wave", 0, 0.75f);
    EXPECT_NEAR(animator->normalizedTime(), 0.75f, 1e-6);
}

TEST_F(AnimatorTest, EventsFireOncePerPassAndNotForTimeSkipped) {
    animator->play("Wave", 0, 0);
    seconds(2.1f);
    EXPECT_EQ(listener->counts.size(), 2u);
    animator->play("Sit", 0, 0);
    seconds(1);
    EXPECT_EQ(listener->said, (std::vector<std::string>{"down"}));
    animator->playInFixedTime("Wave", 0, 0.5f);  // past the event at 0.25
    seconds(0.7f);
    EXPECT_EQ(listener->counts.size(), 2u);
    seconds(0.1f);
    EXPECT_EQ(listener->counts.size(), 3u);
}

TEST_F(AnimatorTest, RunsInUnscaledTimeWhenAsked) {
    animator->play("Wave", 0, 0);
    eng::Time::setTimeScale(0);
    seconds(0.2f);
    EXPECT_FLOAT_EQ(animator->stateTime(), 0);
    animator->updateMode = eng::AnimationUpdateMode::UnscaledTime;
    seconds(0.2f);
    EXPECT_NEAR(animator->stateTime(), 0.2f, 1e-4);
}

}  // namespace
