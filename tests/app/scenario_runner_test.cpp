#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/run_binary.h"

namespace {

using json = nlohmann::json;

struct ScenarioRunnerTest : ::testing::Test {
    test::TempDir dir;
    test::BinaryResult run(const std::string& scenario, const std::string& extra = "") {
        dir.write("s.json", scenario);
        return test::runQuillmoor("--headless --scenario '" + dir.file("s.json").string() +
                                  "' --data-dir '" + dir.file("data").string() + "' " + extra);
    }
    json dump(const std::string& name = "out.json") {
        std::ifstream in(dir.file(name));
        return json::parse(in);
    }
};

TEST_F(ScenarioRunnerTest, RunsStepsAndDumpsStateWithSettings) {
    auto r = run(R"({"settings": {"Violence": 0, "CreateStickmanOnStart": 0}, "frame_time": 0.02,
                     "steps": [{"frames": 10}, {"dump": ")" +
                     dir.file("mid.json").string() + R"("}, {"seconds": 1}]})",
                 "--dump '" + dir.file("out.json").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    json mid = dump("mid.json"), out = dump();
    EXPECT_EQ(mid["frame"], 10);
    EXPECT_EQ(out["frame"], 60);
    EXPECT_NEAR(out["time"].get<double>(), 1.2, 1e-4);
    EXPECT_EQ(out["settings"]["Violence"], 0);
    EXPECT_EQ(out["settings"]["Gravity"], -10);
    EXPECT_FALSE(out["objects"].empty());
}

TEST_F(ScenarioRunnerTest, BadScenariosFailWithOneLineNamingTheStep) {
    struct Case {
        const char* scenario;
        const char* mentions;
    };
    const Case cases[] = {
        {"{ nope", "bad JSON"},
        {R"({"settings": {"NoSuchSetting": 1}})", "unknown setting \"NoSuchSetting\""},
        {R"({"steps": [{"frames": 1}, {"spawn": "No/Such"}]})",
         "step 2 (spawn): unknown template \"No/Such\""},
        {R"({"steps": [{"spawn": "../../etc/passwd"}]})", "step 1 (spawn): unknown template"},
        {R"({"steps": [{"jump": 1}]})", "step 1 (jump): unknown step"},
        {R"({"steps": [{"frames": -2}]})", "step 1 (frames)"},
        {R"({"frame_time": 0})", "frame_time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        EXPECT_TRUE(test::failedWithOneLine(run(c.scenario), c.mentions));
    }
}

TEST_F(ScenarioRunnerTest, TwoRunsOfOneScenarioGiveTheSameDump) {
    std::string scenario = R"({"seed": 7, "steps": [{"seconds": 0.5}]})";
    ASSERT_EQ(run(scenario, "--dump '" + dir.file("a.json").string() + "'").exitCode, 0);
    ASSERT_EQ(run(scenario, "--dump '" + dir.file("b.json").string() + "'").exitCode, 0);
    EXPECT_EQ(dump("a.json"), dump("b.json"));
}

}  // namespace
