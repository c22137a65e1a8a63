#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/run_binary.h"

namespace {

using json = nlohmann::json;

// Taking control of a stickman through the runner, as a user would
// (tests/control/scenarios/take_control.json): open the control panel, tap
// the stickman, sit it down, let its front hand take a knife dragged to it,
// aim and use the knife at a tap in the room, throw it, turn the stickman
// round, and keep it in view while it is dragged across the room.
struct TakeControlScenario : ::testing::Test {
    static inline test::TempDir* dir = nullptr;

    // One run for every check: the dumps are written along the way.
    static void SetUpTestSuite() {
        dir = new test::TempDir;
        std::ifstream in(std::string(QM_TESTS_DIR) + "/control/scenarios/take_control.json");
        json scenario = json::parse(in);
        for (json& step : scenario["steps"])
            if (step.contains("dump")) step["dump"] = dir->file(step["dump"]).string();
        dir->write("s.json", scenario.dump());
        auto r = test::runQuillmoor("--headless --scenario '" + dir->file("s.json").string() +
                                    "' --data-dir '" + dir->file("data").string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    static json dump(const std::string& name) {
        std::ifstream in(dir->file(name));
        return json::parse(in);
    }
    static const json& root(const json& d, const std::string& name) {
        for (const json& o : d["objects"])
            if (o["name"] == name) return o;
        throw std::runtime_error("no " + name);
    }
    static const json* search(const json& object, const std::string& name,
                              const std::string& type) {
        if (object["name"] == name && has(object, type)) return &object;
        if (!object.contains("children")) return nullptr;
        for (const json& c : object.at("children"))
            if (const json* found = search(c, name, type)) return found;
        return nullptr;
    }
    static bool has(const json& object, const std::string& type) {
        for (const json& c : object.at("components"))
            if (c["type"] == type) return true;
        return false;
    }
    static const json& fields(const json& object, const std::string& type) {
        for (const json& c : object.at("components"))
            if (c["type"] == type) return c.at("fields");
        throw std::runtime_error("no " + type);
    }
    // A component's fields on the named object inside the stickman.
    static const json& stickmanPart(const json& d, const std::string& name,
                                    const std::string& type) {
        const json* found = search(root(d, "Stickman(Clone)"), name, type);
        if (!found) throw std::runtime_error("no " + name);
        return fields(*found, type);
    }
    static const json& position(const json& d, const std::string& name) {
        return search(root(d, "Stickman(Clone)"), name, "BodyPart")->at("position");
    }
    static const json* knifeRoot(const json& d) {
        for (const json& o : d["objects"])
            if (o["name"] == "Knife(Clone)") return &o;
        return nullptr;
    }
};

TEST_F(TakeControlScenario, TheSelectedStickmanSitsDown) {
    json d = dump("sitting.json");
    EXPECT_EQ(stickmanPart(d, "Pose", "Animator")["currentState"], "005 Sit Down");
    EXPECT_LT(position(d, "Hips")[1].get<float>(), 0.35f) << "its hips are near the floor";
    EXPECT_GT(position(d, "Head")[1].get<float>(), 0.9f) << "sitting, not lying";
}

TEST_F(TakeControlScenario, TheFrontHandTakesTheKnifeDraggedToIt) {
    json d = dump("holding.json");
    std::string held = stickmanPart(d, "Front Hand", "Hand")["Handheld"];
    EXPECT_NE(held.find("/Front Hand/Hold Point/Knife(Clone)"), std::string::npos) << held;
    EXPECT_TRUE(stickmanPart(d, "Back Hand", "Hand")["Handheld"].is_null());
}

TEST_F(TakeControlScenario, ATapInTheRoomAimsTheKnifeAndUsesIt) {
    json aiming = dump("aiming.json");
    EXPECT_TRUE(stickmanPart(aiming, "Front Upper Arm", "Arm")["IsAiming"].get<bool>());
    json used = dump("used.json");
    const json& arm = stickmanPart(used, "Front Upper Arm", "Arm");
    EXPECT_FALSE(arm["IsAiming"].get<bool>()) << "the aim was reached and the knife used";
    // The tap was at (3, 1.5), ahead and a little above the shoulder.
    float aim = arm["_aimAngle"];
    EXPECT_GT(aim, 0);
    EXPECT_LT(aim, 30);
    EXPECT_FALSE(stickmanPart(used, "Front Hand", "Hand")["Handheld"].is_null()) << "still held";
}

TEST_F(TakeControlScenario, ThrowFrontSendsTheKnifeAcrossTheRoom) {
    json d = dump("thrown.json");
    EXPECT_TRUE(stickmanPart(d, "Front Hand", "Hand")["Handheld"].is_null());
    const json* knife = knifeRoot(d);
    ASSERT_NE(knife, nullptr) << "loose in the room again";
    EXPECT_GT((*knife)["position"][0].get<float>(), 2.5f) << "towards the tap at (4, 2.5)";
}

TEST_F(TakeControlScenario, FlipTurnsTheStickmanRound) {
    bool before =
        stickmanPart(dump("thrown.json"), "Stickman(Clone)", "Stickman")["IsTurnedToLeft"];
    bool after =
        stickmanPart(dump("flipped.json"), "Stickman(Clone)", "Stickman")["IsTurnedToLeft"];
    EXPECT_NE(before, after);
}

TEST_F(TakeControlScenario, TheChaseKeepsTheDraggedStickmanInView) {
    json start = dump("standing.json");
    json chased = dump("chased.json");
    float from = position(start, "Chest")[0];
    float to = position(chased, "Chest")[0];
    ASSERT_GT(to - from, 5) << "dragged well across the room";
    const json& camera = root(chased, "Main Camera");
    float halfHeight = fields(camera, "OrthographicCamera")["orthographicSize"];
    float halfWidth = halfHeight * 16 / 9;
    EXPECT_LT(std::fabs(camera["position"][0].get<float>() - to), halfWidth * 0.5f);
    EXPECT_LT(
        std::fabs(camera["position"][1].get<float>() - position(chased, "Chest")[1].get<float>()),
        halfHeight * 0.8f);
}

}  // namespace
