#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/run_binary.h"

namespace {

using json = nlohmann::json;

// Runs the game on a scenario and reads the dump it leaves.
struct YankScenario : ::testing::Test {
    test::TempDir dir;
    json run(const std::string& settings, const json& steps) {
        json scenario = json::parse(settings);
        scenario["steps"] = steps;
        dir.write("s.json", scenario.dump());
        auto r = test::runQuillmoor("--headless --scenario '" + dir.file("s.json").string() +
                                    "' --data-dir '" + dir.file("data").string() + "' --dump '" +
                                    dir.file("out.json").string() + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(dir.file("out.json"));
        return json::parse(in);
    }
    static bool isBodyPart(const json& object) {
        for (const json& c : object.value("components", json::array()))
            if (c["type"] == "BodyPart") return true;
        return false;
    }
    // The body part of that name (the pose skeleton has objects named alike).
    static const json* find(const json& object, const std::string& name) {
        if (object.value("name", "") == name && isBodyPart(object)) return &object;
        if (!object.contains("children")) return nullptr;
        for (const json& c : object.at("children"))
            if (const json* found = find(c, name)) return found;
        return nullptr;
    }
    static const json& stickman(const json& dump) {
        for (const json& o : dump["objects"])
            if (o["name"] == "Stickman(Clone)") return o;
        throw std::runtime_error("no stickman");
    }
    static const json& bodyPart(const json& part) {
        for (const json& c : part.at("components"))
            if (c["type"] == "BodyPart") return c["fields"];
        throw std::runtime_error("not a body part");
    }
};

// The same start twice (the runs repeat exactly): once to find where the
// hand rests, once to grab it there and fling the pointer across the room.
TEST_F(YankScenario, AHardYankTearsTheArmOffOnlyWithViolenceOn) {
    const json start = json::parse(R"([{"spawn": "Stickman", "at": [2, 0]}, {"seconds": 1}])");
    for (bool violence : {true, false}) {
        SCOPED_TRACE(violence ? "violence on" : "violence off");
        std::string settings =
            std::string(R"({"settings": {"CreateStickmanOnStart": 0, "Violence": )") +
            (violence ? "1" : "0") + "}}";
        const json before = run(settings, start);
        const json* hand = find(stickman(before), "Front Hand");
        ASSERT_NE(hand, nullptr);
        json at = json::array({(*hand)["position"][0], (*hand)["position"][1]});
        json steps = start;
        for (const char* s : {R"({"pointer": "down", "at": null})", R"({"frames": 1})",
                              R"({"pointer": "move", "at": [-6, 7]})", R"({"frames": 20})",
                              R"({"pointer": "up"})", R"({"frames": 5})"})
            steps.push_back(json::parse(s));
        steps[2]["at"] = at;
        const json dump = run(settings, steps);
        const json& after = stickman(dump);
        bool torn = false;
        for (const char* name : {"Front Upper Arm", "Front Forearm", "Front Hand"}) {
            const json* part = find(after, name);
            torn = torn || !part || bodyPart(*part)["IsTornOff"].get<bool>();
        }
        EXPECT_EQ(torn, violence);
        if (!violence) {
            // The whole body came along instead.
            const json* dragged = find(after, "Front Hand");
            EXPECT_LT((*dragged)["position"][0].get<double>(), at[0].get<double>() - 4);
        }
        EXPECT_FALSE(bodyPart(*find(after, "Head"))["IsTornOff"].get<bool>());
    }
}

}  // namespace
