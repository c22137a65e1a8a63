#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animation/animation_player.h"
#include "tests/engine/animation/animation_fixture.h"
#include "tests/engine/animation/event_listener.h"

namespace {

using eng::AnimatedProperty;
using eng::AnimationClip;
using eng::AnimationClips;

struct AnimationPlayerTest : test::AnimationFixture {
    eng::AnimationPlayer* player = body->addComponent<eng::AnimationPlayer>();
    test::EventListener* listener = body->addComponent<test::EventListener>();
};

TEST_F(AnimationPlayerTest, ALoopingClipFromItsFileRepeatsAndFiresItsEventOncePerPass) {
    auto clip = AnimationClips::load("Test/Wave");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Wave");
    player->addClip(clip, clip->name);
    ASSERT_TRUE(player->play("Wave"));
    seconds(0.5f);
    EXPECT_NEAR(arm->transform().localRotation(), 90, 1e-3);
    EXPECT_NEAR(hand->transform().localPosition().x, 1.5f, 1e-3);
    seconds(1.0f);  // one more pass: back at the middle
    EXPECT_NEAR(arm->transform().localRotation(), 90, 1e-3);
    seconds(1.5f);
    EXPECT_EQ(listener->counts, (std::vector<float>{2, 2, 2}));
}

TEST_F(AnimationPlayerTest, AClampedClipHoldsItsLastKeyAndLeavesOtherValuesAlone) {
    AnimationClip clip;
    clip.name = "Lift";
    eng::AnimationCurve y;
    y.addKey(0, 0);
    y.addKey(1, 3);
    clip.setCurve("Arm/Hand", AnimatedProperty::LocalPositionY, y);
    arm->transform().setLocalRotation(12);
    player->addClip(std::make_shared<AnimationClip>(clip), "Lift");
    player->play("Lift");
    seconds(3);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FLOAT_EQ(hand->transform().localPosition().y, 3);
    EXPECT_FLOAT_EQ(arm->transform().localRotation(), 12);
}

TEST_F(AnimationPlayerTest, ContinuousRotationKeysTurnTheShortWayRound) {
    AnimationClip clip;
    eng::AnimationCurve z;
    z.addKey(0, 350);
    z.addKey(1, 10);
    clip.setCurve("Arm", AnimatedProperty::LocalEulerAnglesZ, z);
    clip.makeRotationsContinuous();
    player->addClip(std::make_shared<AnimationClip>(clip), "Turn");
    player->play("Turn");
    for (int i = 0; i < 50; ++i) {
        scene.frame(kFrame);
        float a = arm->transform().localRotation();
        EXPECT_LE(std::fabs(eng::deltaAngle(0, a)), 10.01f) << "at frame " << i;
    }
}

TEST_F(AnimationPlayerTest, StopsInUnscaledTimeOnlyWhenAskedTo) {
    player->addClip(AnimationClips::load("Test/Wave"), "Wave");
    player->play("Wave");
    eng::Time::setTimeScale(0);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(player->time(), 0);
    player->updateMode = eng::AnimationUpdateMode::UnscaledTime;
    seconds(0.5f);
    EXPECT_NEAR(player->time(), 0.5f, 1e-4);
}

TEST(AnimationClipsTest, MalformedClipsAreRefusedWithTheirFault) {
    using nlohmann::json;
    EXPECT_THROW(AnimationClips::fromJson(json::parse(R"({"curves": [{"path": "A",
        "property": "rotation", "keys": [[0, 1]]}]})"),
                                          "x"),
                 eng::AnimationClipError);
    EXPECT_THROW(AnimationClips::fromJson(json::parse(R"({"curves": [{"path": "A",
        "property": "localPosition.x", "keys": [[0]]}]})"),
                                          "x"),
                 eng::AnimationClipError);
    EXPECT_THROW(AnimationClips::fromJson(json::parse(R"({"events": [{"time": 1}]})"), "x"),
                 eng::AnimationClipError);
    EXPECT_THROW(AnimationClips::fromJson(json::parse(R"({"wrapMode": "Sideways"})"), "x"),
                 eng::AnimationClipError);
    EXPECT_FALSE(AnimationClips::load("../outside"));
    EXPECT_FALSE(AnimationClips::load("Test/Missing"));
    EXPECT_FALSE(AnimationClips::load("Test/Broken"));
}

}  // namespace
