#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "core/project/project_setup.h"
#include "core/settings/settings.h"
#include "engine/audio/audio_device.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "ragdoll/stickman.h"
#include "tests/support/run_binary.h"

namespace {
using namespace Quillmoor;

class StartUpSpawnerTest : public ::testing::Test {
  protected:
    StartUpSpawnerTest() {
        applyProjectSetup();
        Settings::RestoreAllDefaults();
        eng::Time::reset();
        eng::AudioDevice::openSilent();
    }
    ~StartUpSpawnerTest() override {
        eng::SceneManager::instance().unload();
        eng::AudioDevice::close();
        Settings::RestoreAllDefaults();
    }
    int stickmen() {
        int n = 0;
        for (eng::GameObject* root : eng::SceneManager::instance().scene().roots())
            if (root->getComponent<Stickman>() && !root->destroyRequested()) ++n;
        return n;
    }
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
    Settings::CreateStickmanOnStart = 0;
    auto& manager = eng::SceneManager::instance();
    manager.load(kMainSceneTemplate);
    frames(3);
    EXPECT_EQ(stickmen(), 0);
    manager.requestReload();
    frames(3);
    EXPECT_EQ(manager.loadCount() > 1, true);
    EXPECT_EQ(stickmen(), 0);
}

// The whole game, headless: the first stickman drops in the room, collapses
// and lies still on the room's floor.
TEST(StartUpStickman, TheFirstStickmanCollapsesOntoTheRoomFloorAndLiesStill) {
    test::TempDir dir;
    dir.write("s.json", R"({"steps": [{"seconds": 7}]})");
    auto r = test::runQuillmoor("--headless --scenario '" + dir.file("s.json").string() +
                                "' --data-dir '" + dir.file("data").string() + "' --dump '" +
                                dir.file("out.json").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    nlohmann::json dump = nlohmann::json::parse(std::ifstream(dir.file("out.json")));
    const nlohmann::json* stickman = nullptr;
    for (const auto& o : dump["objects"])
        if (o["name"] == "Stickman(Clone)") stickman = &o;
    ASSERT_NE(stickman, nullptr);
    auto fields = [](const nlohmann::json& o, const char* type) {
        for (const auto& c : o["components"])
            if (c["type"] == type) return c["fields"];
        return nlohmann::json();
    };
    auto character = fields(*stickman, "Stickman");
    EXPECT_EQ(character["IsDead"], false);
    EXPECT_EQ(character["ConnectedBodyParts"].size(), 16u);
    float blood = 0;
    int parts = 0;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        if (auto part = fields(o, "BodyPart"); !part.is_null()) {
            ++parts;
            blood += part["_blood"].get<float>();
            auto body = fields(o, "RigidBody");
            float vx = body["velocity"][0], vy = body["velocity"][1];
            EXPECT_LT(std::hypot(vx, vy), 0.02f) << o["name"];
            EXPECT_GT(o["position"][1].get<float>(), 0) << o["name"] << " is above the floor";
            EXPECT_LT(o["position"][1].get<float>(), 1.2f) << o["name"] << " lies down";
        }
        for (const auto& c : o.value("children", nlohmann::json::array())) walk(c);
    };
    walk(*stickman);
    EXPECT_EQ(parts, 16);
    EXPECT_NEAR(blood, character["CurrentBlood"].get<float>(), 0.5f) << "the parts share the blood";
    EXPECT_NEAR(blood, character["_initialAmountOfBlood"].get<float>(), 0.5f);
}

}  // namespace
