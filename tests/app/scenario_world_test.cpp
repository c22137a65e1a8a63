#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/run_binary.h"

namespace {

using json = nlohmann::json;

struct ScenarioWorldTest : ::testing::Test {
    test::TempDir dir;
    json run(const std::string& steps) {
        dir.write("s.json",
                  R"({"settings": {"CreateStickmanOnStart": 0}, "steps": )" + steps + "}");
        auto r = test::runQuillmoor("--headless --scenario '" + dir.file("s.json").string() +
                                    "' --data-dir '" + dir.file("data").string() + "' --dump '" +
                                    dir.file("out.json").string() + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(dir.file("out.json"));
        return json::parse(in);
    }
    static const json& root(const json& dump, const std::string& name) {
        for (const json& o : dump["objects"])
            if (o["name"] == name) return o;
        throw std::runtime_error("no " + name);
    }
};

TEST_F(ScenarioWorldTest, AHingedPairDroppedOnTheFloorComesToRestOnIt) {
    json dump = run(R"([{"spawn": "Demo/HingedPair", "at": [0, 4]}, {"seconds": 4}])");
    const json& pair = root(dump, "Hinged Pair(Clone)");
    ASSERT_EQ(pair["children"].size(), 2u);
    for (const json& part : pair["children"]) {
        SCOPED_TRACE(part["name"].get<std::string>());
        EXPECT_NEAR(part["position"][1].get<double>(), 0.25,
                    0.05);  // half its height above the floor
        int bodies = 0;
        for (const json& c : part["components"])
            if (c["type"] == "RigidBody") {
                EXPECT_NEAR(c["fields"]["velocity"][0].get<double>(), 0, 1e-3);
                EXPECT_NEAR(c["fields"]["velocity"][1].get<double>(), 0, 1e-3);
                ++bodies;
            }
        EXPECT_EQ(bodies, 1);
    }
}

TEST_F(ScenarioWorldTest, DraggingThePointerWithTheCameraToolPansTheView) {
    json dump = run(R"([{"frames": 2}, {"pointer": "down", "at": [0, 2]}, {"frames": 1},
                        {"pointer": "move", "at": [3, 2]}, {"frames": 2}, {"pointer": "up"}, {"frames": 1}])");
    EXPECT_NEAR(root(dump, "Main Camera")["position"][0].get<double>(), -3, 1e-3);
}

TEST_F(ScenarioWorldTest, PointerAndKeyStepsRejectBadInput) {
    struct Case {
        const char* steps;
        const char* mentions;
    };
    for (Case c : {Case{R"([{"pointer": "wave", "at": [0, 0]}])", "must be down, move or up"},
                   Case{R"([{"pointer": "down"}])", "needs \"at\""},
                   Case{R"([{"key": "NoSuchKey"}])", "unknown key"}}) {
        dir.write("bad.json", std::string(R"({"steps": )") + c.steps + "}");
        auto r = test::runQuillmoor("--headless --scenario '" + dir.file("bad.json").string() +
                                    "' --data-dir '" + dir.file("data").string() + "'");
        EXPECT_TRUE(test::failedWithOneLine(r, c.mentions));
    }
}

}  // namespace
