#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_clips.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace test {

// A body with an arm and a hand below it, animated with the clips of
// tests/data/animations at a fixed frame time.
struct AnimationFixture : ::testing::Test {
    static constexpr float kFrame = 0.02f;
    void SetUp() override {
        eng::Time::reset();
        eng::AnimationClips::setDirectory(std::string(QM_TESTS_DIR) + "/data/animations");
    }
    void TearDown() override {
        eng::AnimationClips::setDirectory(std::string(QM_ASSETS_DIR) + "/animations");
        eng::Time::reset();
    }
    void seconds(float s) {
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i) scene.frame(kFrame);
    }
    eng::Scene scene;
    eng::GameObject* body = scene.createObject("Body");
    eng::GameObject* arm = scene.createObject("Arm", &body->transform());
    eng::GameObject* hand = scene.createObject("Hand", &arm->transform());
};

}  // namespace test
