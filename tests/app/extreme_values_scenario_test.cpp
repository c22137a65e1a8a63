#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/run_binary.h"

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int linesMentioning(const std::string& output, const std::string& text) {
    std::istringstream lines(output);
    int n = 0;
    for (std::string line; std::getline(lines, line);) n += line.find(text) != std::string::npos;
    return n;
}

// The pose and motion fields of every object in a dump that are not finite.
void collectNonFinite(const json& node, const std::string& path, std::vector<std::string>& out) {
    static const char* const kMotion[] = {"position", "rotation", "velocity", "angularVelocity"};
    if (node.is_array()) {
        for (const json& child : node) collectNonFinite(child, path, out);
        return;
    }
    if (!node.is_object()) return;
    std::string here = node.contains("name") ? path + "/" + node["name"].get<std::string>() : path;
    for (const char* key : kMotion) {
        if (!node.contains(key)) continue;
        json values = node[key].is_array() ? node[key] : json::array({node[key]});
        for (const json& v : values)
            if (!v.is_number() || !std::isfinite(v.get<double>())) out.push_back(here + " " + key);
    }
    for (auto& [key, child] : node.items())
        if (child.is_structured()) collectNonFinite(child, here, out);
}

// Whole runs of the game over a data folder of our own.
struct ExtremeValuesScenarioTest : ::testing::Test {
    test::TempDir dir;
    fs::path data = dir.file("data");
    fs::path prefsFile = data / "preferences.json";

    ExtremeValuesScenarioTest() { fs::create_directories(data); }
    void storePreferences(const std::string& text) { std::ofstream(prefsFile) << text; }
    test::BinaryResult run(const std::string& steps) {
        dir.write("s.json", R"({"steps": )" + steps + "}");
        return test::runQuillmoor("--headless --scenario '" + dir.file("s.json").string() +
                                  "' --data-dir '" + data.string() + "' --dump '" +
                                  dir.file("out.json").string() + "'");
    }
    json dump() {
        std::ifstream in(dir.file("out.json"));
        return json::parse(in);
    }
    std::vector<std::string> dataListing() const {
        std::vector<std::string> names;
        // Files only: the storage folders every start makes are not in question.
        for (const auto& e : fs::directory_iterator(data))
            if (!e.is_directory()) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

std::string entry(const char* setting, const char* value) {
    return std::string("\"Options Panel ") + setting + R"(": {"type": "float", "value": )" + value +
           "}";
}

const std::string kOpenOptions = R"({"click": "ToolBar/OptionsPanel"}, {"frames": 1})";
const std::string kCloseOptions = R"({"click": "OptionsPanel/Close"}, {"frames": 1})";

// Each of these once aborted the game within a few frames (a Box2D assertion
// on a ray that could not move), and again on every start where it was stored.
TEST_F(ExtremeValuesScenarioTest, TheGameKeepsRunningAndKeepsTheOtherPreferences) {
    struct Case {
        const char* name;
        std::string preferences;  // beside the two others always stored
        std::string steps;
        const char* warningAbout;  // the one warning the run gives, or none
        float gravity;             // where it ends
    };
    const std::string others =
        entry("RopeToughness", "5000") + ", " + entry("StickmansHaveEyes", "0");
    const Case cases[] = {
        {"gravity stored at 1e20", entry("Gravity", "1e20"), R"({"frames": 300})", "Gravity", 10},
        {"gravity stored at -1e20", entry("Gravity", "-1e20"), R"({"frames": 300})", "Gravity",
         -30},
        {"gravity stored beyond float range", entry("Gravity", "1e39"), R"({"frames": 300})",
         "Gravity", -10},
        {"spawned at 1e39", "",
         R"({"spawn": "Stickman", "at": [1e39, 0]}, {"spawn": "Handhelds/Knife", "at": [0, -1e39]},
            {"frames": 300})",
         nullptr, -10},
        {"pointer at 1e39", "",
         R"({"pointer": "down", "at": [1e39, 1e39]}, {"frames": 5},
            {"pointer": "move", "at": [-1e39, 1e39]}, {"frames": 5},
            {"pointer": "up"}, {"frames": 290})",
         nullptr, -10},
        {"options slider set to 1e30", "",
         kOpenOptions + R"(, {"set": "OptionsPanel/Gravity", "value": 1e30}, {"frames": 300})",
         nullptr, 10},
        {"options slider set to -1e39", "",
         kOpenOptions + R"(, {"set": "OptionsPanel/Gravity", "value": -1e39}, {"frames": 300})",
         nullptr, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        fs::create_directories(data);
        std::string prefs = "{" + others + (c.preferences.empty() ? "" : ", ") + c.preferences;
        storePreferences(prefs + "}");
        auto r = run("[" + c.steps + "]");
        if (r.exitCode != 0) {
            ADD_FAILURE() << "exit code " << r.exitCode << ": " << r.output;
            continue;
        }
        json out = dump();
        EXPECT_EQ(out["settings"]["Gravity"].get<float>(), c.gravity);
        EXPECT_EQ(out["settings"]["RopeToughness"], 5000) << "the other preferences survive";
        EXPECT_EQ(out["settings"]["StickmansHaveEyes"], 0);
        std::vector<std::string> broken;
        collectNonFinite(out["objects"], "", broken);
        EXPECT_TRUE(broken.empty()) << broken.front() << " and " << broken.size() - 1 << " more";
        if (c.warningAbout) {
            EXPECT_EQ(linesMentioning(r.output, c.warningAbout), 1) << r.output;
        }
        EXPECT_EQ(linesMentioning(r.output, "warning"), c.warningAbout ? 1 : 0) << r.output;
        EXPECT_EQ(dataListing(), std::vector<std::string>{"preferences.json"}) << "nothing else";
    }
}

// A value beyond float range once came back as null and cost the whole file.
TEST_F(ExtremeValuesScenarioTest, ABadStoredValueCostsOnlyItselfAcrossRestarts) {
    storePreferences("{" + entry("Gravity", "1e39") + ", " + entry("Violence", "0") + ", " +
                     entry("RopeToughness", "5000") + "}");
    auto first = run("[" + kOpenOptions + ", " + kCloseOptions + "]");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(linesMentioning(first.output, "Options Panel Gravity"), 1) << first.output;

    json saved = json::parse(readAll(prefsFile));
    EXPECT_EQ(saved["Options Panel Gravity"]["value"], -10) << "its default, written as a number";
    EXPECT_EQ(saved["Options Panel Violence"]["value"], 0);
    EXPECT_EQ(saved["Options Panel RopeToughness"]["value"], 5000);

    auto second = run(R"([{"frames": 1}])");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(linesMentioning(second.output, "warning"), 0) << second.output;
    EXPECT_EQ(dump()["settings"]["Violence"], 0);
    EXPECT_EQ(dump()["settings"]["RopeToughness"], 5000);
    EXPECT_EQ(dataListing(), std::vector<std::string>{"preferences.json"});
}

TEST_F(ExtremeValuesScenarioTest, AnUnusableFileIsKeptAsideAndAFreshOneWrittenBesideIt) {
    const std::string broken = "{" + entry("Violence", "0") + ", \"Options";
    storePreferences(broken);
    auto r = run("[" + kOpenOptions + R"(, {"set": "OptionsPanel/Gravity", "value": -4}, )" +
                 kCloseOptions + "]");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(linesMentioning(r.output, "preferences.json.bad"), 1) << r.output;
    EXPECT_EQ(dataListing(),
              (std::vector<std::string>{"preferences.json", "preferences.json.bad"}));
    EXPECT_EQ(readAll(data / "preferences.json.bad"), broken) << "as it was";
    EXPECT_EQ(json::parse(readAll(prefsFile))["Options Panel Gravity"]["value"], -4);
}

// The options screen's controls as its template lays them out: each setting
// with the range its slider offers, or 0 to 1 for a switch.
struct Control {
    std::string setting;
    double lowest, highest;
};

std::vector<Control> optionControls() {
    std::ifstream in(fs::path(QM_TESTS_DIR) / ".." / "assets" / "templates" / "UI" /
                     "OptionsPanel.json");
    json screen = json::parse(in);
    std::vector<Control> out;
    std::function<void(const json&)> walk = [&](const json& node) {
        for (const json& c : node.value("components", json::array())) {
            const json& f = c.value("fields", json::object());
            if (c["type"] == "Slider")
                out.push_back({node["name"], f.value("minValue", 0.0), f.value("maxValue", 1.0)});
            if (c["type"] == "OptionsPanel")
                for (const json& toggle : f["_togglesGroup"])
                    out.push_back({toggle["VariableName"], 0, 1});
        }
        for (const json& child : node.value("children", json::array())) walk(child);
    };
    walk(screen);
    return out;
}

// Every setting at once at an extreme, stored or set on the screen, through a
// room with a stickman and a knife dragged about.
TEST_F(ExtremeValuesScenarioTest, EverySettingAtAndBeyondItsExtremesKeepsTheGameRunning) {
    const std::vector<Control> controls = optionControls();
    ASSERT_GT(controls.size(), 40u) << "the screen's controls were not found";
    struct Case {
        const char* name;
        std::function<double(const Control&)> value;
        bool onTheScreen;  // set on the options screen, not stored beforehand
        std::function<double(const Control&)> held;
        bool warns;
    };
    auto lowest = [](const Control& c) { return c.lowest; };
    auto highest = [](const Control& c) { return c.highest; };
    const Case cases[] = {
        {"stored at the lowest", lowest, false, lowest, false},
        {"stored at the highest", highest, false, highest, false},
        {"stored below", [](const Control& c) { return c.lowest - 1e6; }, false, lowest, true},
        {"stored above", [](const Control& c) { return c.highest + 1e6; }, false, highest, true},
        {"set to 1e30", [](const Control&) { return 1e30; }, true, highest, false},
        {"set to -1e30", [](const Control&) { return -1e30; }, true, lowest, false},
    };
    const std::string room = R"({"spawn": "Stickman", "at": [0, 1]},
        {"spawn": "Handhelds/Knife", "at": [2, 3]}, {"frames": 60},
        {"pointer": "down", "at": [0, 1.2]}, {"frames": 10}, {"pointer": "move", "at": [4, 6]},
        {"frames": 30}, {"pointer": "up"}, {"frames": 200})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        fs::create_directories(data);
        json stored = json::object(), setSteps = json::array();
        for (const Control& control : controls) {
            if (c.onTheScreen)
                setSteps.push_back(
                    {{"set", "OptionsPanel/" + control.setting}, {"value", c.value(control)}});
            else
                stored["Options Panel " + control.setting] = {{"type", "float"},
                                                              {"value", c.value(control)}};
        }
        storePreferences(stored.dump());
        std::string steps = "[";
        if (c.onTheScreen) {
            steps += kOpenOptions;
            for (const json& step : setSteps) steps += ", " + step.dump();
            steps += ", " + kCloseOptions + ", ";
        }
        auto r = run(steps + room + "]");
        if (r.exitCode != 0) {
            ADD_FAILURE() << "exit code " << r.exitCode << ": " << r.output;
            continue;
        }
        json out = dump();
        for (const Control& control : controls)
            EXPECT_FLOAT_EQ(out["settings"][control.setting].get<float>(), c.held(control))
                << control.setting;
        std::vector<std::string> broken;
        collectNonFinite(out["objects"], "", broken);
        EXPECT_TRUE(broken.empty()) << broken.front() << " and " << broken.size() - 1 << " more";
        EXPECT_EQ(linesMentioning(r.output, "warning: setting "), c.warns ? controls.size() : 0u)
            << r.output;
        EXPECT_EQ(dataListing(), std::vector<std::string>{"preferences.json"});
    }
}

}  // namespace
