#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/game_statics.h"
#include "core/project/project_setup.h"
#include "core/settings/settings.h"
#include "engine/audio/audio_device.h"
#include "engine/platform/preferences.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "ragdoll/stickman.h"
#include "tests/support/run_binary.h"
#include "tests/temp_data_directory.h"

namespace {
using namespace Quillmoor;

class StartUpSpawnerTest : public ::testing::Test {
  protected:
    StartUpSpawnerTest() {
        eng::Preferences::instance().open(data_.path() / "preferences.json");
        applyProjectSetup();
        qm::resetGameStatics();
        eng::Time::reset();
        eng::AudioDevice::openSilent();
    }
    ~StartUpSpawnerTest() override {
        eng::SceneManager::instance().unload();
        eng::AudioDevice::close();
        qm::resetGameStatics();
    }
    int stickmen() {
        int n = 0;
        for (eng::GameObject* root : eng::SceneManager::instance().scene().roots())
            if (root->getComponent<Stickman>() && !root->destroyRequested()) ++n;
        return n;
    }
    TempDataDirectory data_{"qm-start-up-spawner"};
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::SceneManager::instance().frame(0.02f);
    }
};

TEST_F(StartUpSpawnerTest, TheRoomStartsWithOneStickmanStandingOnTheFloor) {
    eng::SceneManager::instance().load(kMainSceneTemplate);
    EXPECT_EQ(stickmen(), 0) << "it comes on the first frame";
    frames(1);
    ASSERT_EQ(stickmen(), 1);
    eng::GameObject* root = eng::SceneManager::instance().scene().find("/Stickman(Clone)");
    ASSERT_NE(root, nullptr);
    EXPECT_NEAR(root->transform().position().x, 0, 1e-4f) << "at the template's own place";
    EXPECT_LT(root->transform().position().y, 0.1f);
    frames(10);
    EXPECT_EQ(stickmen(), 1) << "one only";
}

TEST_F(StartUpSpawnerTest, WithTheSwitchOffTheRoomStartsEmptyAndARestartLeavesItEmpty) {
    // The options screen loads the stored switch into the settings as the scene starts.
    eng::Preferences::instance().setFloat("Options Panel CreateStickmanOnStart", 0);
    auto& manager = eng::SceneManager::instance();
    manager.load(kMainSceneTemplate);
    frames(3);
    EXPECT_EQ(stickmen(), 0);
    manager.requestReload();
    frames(3);
    EXPECT_EQ(manager.loadCount() > 1, true);
    EXPECT_EQ(stickmen(), 0);
}

}  // namespace
