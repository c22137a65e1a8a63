#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/preferences.h"
#include "tests/support/log_capture.h"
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

// A store over a file in a fresh folder; the folder's listing shows what is
// left behind.
struct PreferencesTest : ::testing::Test {
    test::TempDir dir;
    fs::path file = dir.file("preferences.json");
    fs::path aside = dir.file("preferences.json.bad");
    eng::Preferences& prefs = eng::Preferences::instance();
    test::WarningCapture warnings;

    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void expectGoodEntriesLoaded() {
        EXPECT_EQ(prefs.getFloat("Options Panel Gravity"), -4);
        EXPECT_EQ(prefs.getInt("Launches"), 3);
        EXPECT_EQ(prefs.getString("Language"), "Russian");
    }
};

const char* kGoodEntries = R"("Options Panel Gravity": {"type": "float", "value": -4},
    "Launches": {"type": "int", "value": 3},
    "Language": {"type": "string", "value": "Russian"})";

// A value beyond float range once loaded as infinity, was saved as null, and
// then cost the whole file on the next start.
TEST_F(PreferencesTest, ABadEntryCostsOnlyItselfWithOneWarningNamingIt) {
    struct Case {
        const char* entry;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"type": "float", "value": 1e39})", "beyond the range of a float"},
        {R"({"type": "float", "value": -1e300})", "beyond the range of a float"},
        {R"({"type": "float", "value": null})", "not a number"},
        {R"({"type": "float", "value": "fast"})", "not a number"},
        {R"({"type": "float", "value": true})", "not a number"},
        {R"({"type": "int", "value": 1e20})", "not a whole number"},
        {R"({"type": "int", "value": 3.5})", "not a whole number"},
        {R"({"type": "int", "value": 99999999999})", "beyond the range of an int"},
        {R"({"type": "int", "value": -99999999999})", "beyond the range of an int"},
        {R"({"type": "string", "value": 5})", "not a text"},
        {R"({"type": "colour", "value": 5})", "unknown type \"colour\""},
        {R"({"value": 5})", "not a {\"type\", \"value\"} pair"},
        {R"([1, 2])", "not a {\"type\", \"value\"} pair"},
        {R"(7)", "not a {\"type\", \"value\"} pair"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        warnings.lines.clear();
        std::ofstream(file) << "{" << kGoodEntries << R"(, "Broken": )" << c.entry << "}";
        prefs.open(file);
        expectGoodEntriesLoaded();
        EXPECT_FALSE(prefs.hasKey("Broken"));
        EXPECT_EQ(prefs.getFloat("Broken", 7), 7) << "the caller's default";
        ASSERT_EQ(warnings.lines.size(), 1u) << warnings.all();
        EXPECT_NE(warnings.lines[0].find("\"Broken\""), std::string::npos) << warnings.lines[0];
        EXPECT_NE(warnings.lines[0].find(c.problem), std::string::npos) << warnings.lines[0];
        EXPECT_FALSE(fs::exists(aside)) << "the file itself was fine";

        // Saving drops the bad entry and keeps the others.
        prefs.save();
        warnings.lines.clear();
        prefs.open(file);
        expectGoodEntriesLoaded();
        EXPECT_TRUE(warnings.lines.empty()) << warnings.all();
    }
}

TEST_F(PreferencesTest, ValuesThatAreNotFiniteAreNeverKeptNorWritten) {
    prefs.open(file);
    prefs.setFloat("Gravity", -4);
    for (float bad :
         {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
          std::numeric_limits<float>::quiet_NaN()}) {
        warnings.lines.clear();
        prefs.setFloat("Gravity", bad);
        prefs.setFloat("Unset", bad);
        EXPECT_EQ(prefs.getFloat("Gravity"), -4) << "the value before stays";
        EXPECT_FALSE(prefs.hasKey("Unset"));
        EXPECT_EQ(warnings.mentioning("\"Gravity\""), 1) << warnings.all();
    }
    prefs.save();
    json saved = json::parse(readAll(file));
    EXPECT_EQ(saved, json::parse(R"({"Gravity": {"type": "float", "value": -4.0}})"));
}

TEST_F(PreferencesTest, AMissingFileIsAFirstRunWithoutWarnings) {
    prefs.open(file);
    EXPECT_FALSE(prefs.hasKey("Language"));
    EXPECT_TRUE(warnings.lines.empty()) << warnings.all();
    EXPECT_TRUE(listing().empty()) << "nothing written until saved";
}

// How a whole file can be unusable, and whether this process can make it so.
struct UnusableCase {
    const char* name;
    const char* text;
    bool unreadable;  // without read permission
};

struct UnusableFileTest : PreferencesTest, ::testing::WithParamInterface<UnusableCase> {
    void TearDown() override {
        std::error_code ec;
        fs::permissions(aside, fs::perms::owner_all, ec);
    }
};

TEST_P(UnusableFileTest, IsSetAsideBeforeAnythingIsSavedOverIt) {
    const UnusableCase& c = GetParam();
    std::ofstream(file) << c.text;
    if (c.unreadable) {
        fs::permissions(file, fs::perms::none);
        if (std::ifstream(file))
            GTEST_SKIP() << "this process reads files without read permission (root)";
    }
    std::ofstream(aside) << "an older refused file";

    prefs.open(file);
    EXPECT_FALSE(prefs.hasKey("Language")) << "the defaults";
    ASSERT_EQ(warnings.lines.size(), 1u) << warnings.all();
    EXPECT_NE(warnings.lines[0].find(aside.string()), std::string::npos) << warnings.lines[0];
    EXPECT_EQ(listing(), std::vector<std::string>{"preferences.json.bad"})
        << "moved aside, replacing the older one";
    fs::permissions(aside, fs::perms::owner_all);
    EXPECT_EQ(readAll(aside), c.text);

    prefs.setString("Language", "English");
    prefs.save();
    EXPECT_EQ(readAll(aside), c.text) << "saving leaves the refused file alone";
    EXPECT_EQ(listing(), (std::vector<std::string>{"preferences.json", "preferences.json.bad"}));
    prefs.open(file);
    EXPECT_EQ(prefs.getString("Language"), "English");
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableFileTest,
                         ::testing::Values(UnusableCase{"NotJson", "{ \"Language\": ", false},
                                           UnusableCase{"Empty", "", false},
                                           UnusableCase{"NotATable", "[1, 2, 3]", false},
                                           UnusableCase{"Binary", "\x89PNG\r\n\x1a\n", false},
                                           UnusableCase{"WithoutReadPermission",
                                                        "{\"Language\": {\"type\": \"string\", "
                                                        "\"value\": \"Russian\"}}",
                                                        true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, AFileThatCannotBeSetAsideIsNeverSavedOver) {
    const std::string text = "{ not json";
    std::ofstream(file) << text;
    fs::create_directories(aside / "in the way");  // a folder takes the name
    prefs.open(file);
    ASSERT_EQ(warnings.lines.size(), 1u) << warnings.all();
    EXPECT_NE(warnings.lines[0].find("could not be moved aside"), std::string::npos);

    prefs.setString("Language", "English");
    prefs.save();
    EXPECT_EQ(readAll(file), text);
    EXPECT_EQ(warnings.mentioning("not saved"), 1) << warnings.all();

    // Once the way is clear the next save moves it aside first.
    fs::remove_all(aside);
    prefs.save();
    EXPECT_EQ(readAll(aside), text);
    prefs.open(file);
    EXPECT_EQ(prefs.getString("Language"), "English");
}

}  // namespace
