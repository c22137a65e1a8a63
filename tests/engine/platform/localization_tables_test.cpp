#include "engine/platform/localization_tables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using eng::loadLocalizationTables;
using eng::LocalizationTables;

// A localisation folder of its own per test, tables written into it by path.
class TablesFolder : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() / ("qm-tables-" + std::to_string(::getpid()));

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path table(const std::string& path, const std::string& json) {
        fs::path file = dir / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << json;
        return file;
    }
};

TEST_F(TablesFolder, ALanguageHasTheTextsOfAllItsTables) {
    table("English/game.json", R"({"Catalogue.Knife": "Knife"})");
    table("English/options.json", R"({"Options.Title": "Options"})");
    // The same key in another language is that language's text, not a clash.
    table("Russian/game.json", R"({"Catalogue.Knife": "Нож"})");
    fs::create_directories(dir / "Empty");

    LocalizationTables t = loadLocalizationTables(dir);

    EXPECT_TRUE(t.errors.empty()) << t.errors.front();
    EXPECT_EQ(t.languages, (std::vector<std::string>{"English", "Russian"}));
    EXPECT_EQ(t.texts["English"], (std::map<std::string, std::string>{
                                      {"Catalogue.Knife", "Knife"}, {"Options.Title", "Options"}}));
    EXPECT_EQ(t.texts["Russian"]["Catalogue.Knife"], "Нож");
}

TEST_F(TablesFolder, AKeyTwoTablesDefineIsAnErrorNamingBoth) {
    fs::path first = table("English/a.json", R"({"Options.Title": "First"})");
    fs::path second = table("English/b.json", R"({"Options.Title": "Second", "Other": "kept"})");

    LocalizationTables t = loadLocalizationTables(dir);

    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_NE(t.errors[0].find(first.string()), std::string::npos) << t.errors[0];
    EXPECT_NE(t.errors[0].find(second.string()), std::string::npos) << t.errors[0];
    EXPECT_NE(t.errors[0].find("Options.Title"), std::string::npos) << t.errors[0];
    // Whatever order the folder lists them in, the table first by name wins.
    EXPECT_EQ(t.texts["English"]["Options.Title"], "First");
    EXPECT_EQ(t.texts["English"]["Other"], "kept");
}

struct BadTableCase {
    const char* name;
    const char* path;  // of the bad table, beside a good English/game.json
    const char* json;
};

class BadTableTest : public TablesFolder, public ::testing::WithParamInterface<BadTableCase> {};

TEST_P(BadTableTest, IsOneErrorNamingItAndTheOtherTablesStillLoad) {
    table("English/game.json", R"({"Catalogue.Knife": "Knife"})");
    fs::path bad = table(GetParam().path, GetParam().json);

    LocalizationTables t = loadLocalizationTables(dir);

    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_NE(t.errors[0].find(bad.string()), std::string::npos) << t.errors[0];
    EXPECT_EQ(t.texts["English"]["Catalogue.Knife"], "Knife");
    EXPECT_EQ(t.languages, std::vector<std::string>{"English"});
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BadTableTest,
    ::testing::Values(
        BadTableCase{"BrokenJson", "English/options.json", R"({"Options.Title": )"},
        BadTableCase{"NotAnObject", "English/options.json", R"(["Options"])"},
        BadTableCase{"TextNotAString", "English/options.json", R"({"Options.Title": 3})"},
        // A table left where each language once had its single file.
        BadTableCase{"OutsideALanguageFolder", "English.json", R"({"Options.Title": "Options"})"}),
    [](const ::testing::TestParamInfo<BadTableCase>& info) { return info.param.name; });

TEST(ShippedTables, LoadCleanlyAndEveryLanguageHasEveryEnglishKey) {
    LocalizationTables t = loadLocalizationTables(fs::path(QM_ASSETS_DIR) / "localization");
    for (const std::string& error : t.errors) ADD_FAILURE() << error;
    ASSERT_FALSE(t.texts["English"].empty());
    for (const std::string& language : t.languages) {
        for (const auto& [key, text] : t.texts["English"]) {
            EXPECT_TRUE(t.texts[language].count(key)) << language << " lacks " << key;
        }
    }
}

}  // namespace
