#include <gtest/gtest.h>

#include "app/game_statics.h"
#include "core/services/janitor.h"
#include "core/services/shrink_and_destroy.h"
#include "core/settings/settings.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

using namespace Quillmoor;

namespace {

struct JanitorTest : ::testing::Test {
    void SetUp() override { eng::Time::reset(); }
    void TearDown() override { qm::resetGameStatics(); }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) scene.frame(0.02f);
    }
    eng::Scene scene;
};

TEST_F(JanitorTest, ShrinkingDebrisWaitsThenShrinksThenGoes) {
    Settings::GarbageRemovingDelay = 1;
    Settings::GarbageRemovingDuration = 1;
    eng::GameObject* obj = scene.createObject("Debris");
    obj->transform().setLocalScale({2, 2, 1});
    eng::Ref<eng::GameObject> ref = obj;
    obj->addComponent<ShrinkAndDestroy>();
    seconds(1.0f);
    EXPECT_FLOAT_EQ(obj->transform().localScale().x, 2);
    seconds(0.5f);
    EXPECT_NEAR(obj->transform().localScale().x, 1, 0.1f);
    seconds(0.7f);
    EXPECT_FALSE(ref);
}

TEST_F(JanitorTest, AMirroredObjectShrinksTowardZeroFromItsSide) {
    Settings::GarbageRemovingDelay = 0;
    eng::GameObject* obj = scene.createObject("Debris");
    obj->transform().setLocalScale({-1, 1, 1});
    obj->addComponent<ShrinkAndDestroy>();
    seconds(0.5f);
    float x = obj->transform().localScale().x;
    EXPECT_LT(x, 0);
    EXPECT_GT(x, -1);
}

TEST_F(JanitorTest, SwitchedOffItWaitsForeverUntilSwitchedOnWithTheFullDelay) {
    Settings::RemoveGarbageAutomatically = 0;
    Settings::GarbageRemovingDelay = 1;
    Settings::GarbageRemovingDuration = 0;
    eng::GameObject* obj = scene.createObject("Debris");
    eng::Ref<eng::GameObject> ref = obj;
    auto* janitor = obj->addComponent<ShrinkAndDestroy>();
    seconds(5);
    EXPECT_TRUE(ref);
    janitor->RemoveAutomatically = true;
    seconds(0.9f);
    EXPECT_TRUE(ref);
    seconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(JanitorTest, ForceRemoveStartsAShortRemovalAtOnce) {
    Settings::RemoveGarbageAutomatically = 0;
    eng::GameObject* obj = scene.createObject("Debris");
    eng::Ref<eng::GameObject> ref = obj;
    auto* janitor = obj->addComponent<ShrinkAndDestroy>();
    janitor->ForceRemove();
    seconds(0.4f);
    EXPECT_TRUE(ref);
    seconds(0.2f);
    EXPECT_FALSE(ref);
}

}  // namespace
