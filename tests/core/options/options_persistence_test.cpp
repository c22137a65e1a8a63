#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/run_binary.h"

namespace {

using json = nlohmann::json;

// Whole program runs sharing one data folder, as restarts of the game.
struct OptionsPersistenceTest : ::testing::Test {
    test::TempDir dir;
    json run(const std::string& steps) {
        dir.write("s.json", R"({"steps": [{"frames": 1}, )" + steps + "]}");
        auto r = test::runQuillmoor("--headless --scenario '" + dir.file("s.json").string() +
                                    "' --data-dir '" + dir.file("data").string() + "' --dump '" +
                                    dir.file("out.json").string() + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(dir.file("out.json"));
        return json::parse(in)["settings"];
    }
};

TEST_F(OptionsPersistenceTest, ClosedScreensAndResetsSurviveARestart) {
    const std::string change = R"({"click": "ToolBar/OptionsPanel"},
        {"set": "OptionsPanel/Gravity", "value": -4}, {"set": "OptionsPanel/Violence", "value": 0})";
    EXPECT_EQ(run(change + R"(, {"click": "OptionsPanel/Close"})")["Gravity"], -4);
    json kept = run(R"({"frames": 1})");
    EXPECT_EQ(kept["Gravity"], -4);
    EXPECT_EQ(kept["Violence"], 0);

    run(R"({"click": "ToolBar/OptionsPanel"}, {"click": "OptionsPanel/ResetToDefaults"})");
    json reset = run(R"({"frames": 1})");
    EXPECT_EQ(reset["Gravity"], -10);
    EXPECT_EQ(reset["Violence"], 1);
}

TEST_F(OptionsPersistenceTest, UnknownOrHiddenWidgetsFailNamingTheStep) {
    struct Case {
        const char* steps;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"click": "OptionsPanel/ResetToDefaults"})",
         "step 2 (click): no active widget \"OptionsPanel/ResetToDefaults\""},
        {R"({"click": "ToolBar/OptionsPanel"}, {"set": "OptionsPanel/Gravity", "value": "x"})",
         "step 3 (set): slider \"OptionsPanel/Gravity\" takes a number"},
        {R"({"click": "ToolBar/OptionsPanel"}, {"set": "OptionsPanel/Language", "value": "Klingon"})",
         "step 3 (set): drop-down \"OptionsPanel/Language\" has no option"},
        {R"({"set": "ToolBar/OptionsPanel", "value": 1})", "holds no value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        dir.write("s.json", R"({"steps": [{"frames": 1}, )" + std::string(c.steps) + "]}");
        auto r = test::runQuillmoor("--headless --scenario '" + dir.file("s.json").string() +
                                    "' --data-dir '" + dir.file("data").string() + "'");
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
    }
}

}  // namespace
