#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "core/files/record_file.h"
#include "creations/blueprints/blueprint_file.h"
#include "tests/temp_data_directory.h"

using namespace Quillmoor;

namespace {
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
Blueprint withParts(int n) {
    Blueprint bp;
    BlueprintPart knife;
    knife.PrefabPath = "Handhelds/Knife";
    bp.BlueprintParts.assign(static_cast<std::size_t>(n), knife);
    return bp;
}
}  // namespace

TEST(BlueprintFile, SavingAgainReplacesTheFileAndItsPicture) {
    TempDataDirectory data("qm_blueprint_file_test");
    const std::vector<std::uint8_t> first = {1, 1}, second = {2, 2, 2};
    ASSERT_TRUE(saveBlueprint("Tank", withParts(1), std::span<const std::uint8_t>(first)).ok());
    SaveResult saved = saveBlueprint("Tank", withParts(2), std::span<const std::uint8_t>(second));
    ASSERT_TRUE(saved.ok()) << saved.error;
    EXPECT_EQ(saved.file, data.path() / "Blueprints" / "Tank.bp");
    EXPECT_EQ(contents(data.path() / "Blueprints" / "Tank.png"), "\x02\x02\x02");
    LoadResult<Blueprint> loaded = loadBlueprint(saved.file);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(loaded.value->BlueprintParts.size(), 2u);

    EXPECT_TRUE(deleteBlueprint("Tank"));
    EXPECT_FALSE(std::filesystem::exists(data.path() / "Blueprints" / "Tank.bp"));
    EXPECT_FALSE(std::filesystem::exists(data.path() / "Blueprints" / "Tank.png"));
    EXPECT_FALSE(deleteBlueprint("Tank"));
}

TEST(BlueprintFile, AnEmptyNameSavesDashAndBadNamesAreRefused) {
    TempDataDirectory data("qm_blueprint_name_test");
    EXPECT_EQ(saveBlueprint("", withParts(0)).file.filename(), "-.bp");
    EXPECT_EQ(saveBlueprint("\u00a0\u3000", withParts(0)).file.filename(), "-.bp");
    SaveResult device = saveBlueprint("con.txt", withParts(0));
    EXPECT_NE(device.error.find("Windows"), std::string::npos) << device.error;
    SaveResult refused = saveBlueprint("../Posimations/x", withParts(0));
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.error.empty());
    EXPECT_FALSE(std::filesystem::exists(data.path() / "Posimations" / "x.bp"));
}

TEST(BlueprintFile, TheLongestNameSavesWithItsPicture) {
    TempDataDirectory data("qm_blueprint_long_name_test");
    // 62 rockets of 4 bytes and 2 letters: 255 bytes with ".room", the longest
    // extension of ours.
    std::string longest;
    for (int i = 0; i < 62; ++i) longest += "\xf0\x9f\x9a\x80";
    longest += "ab";
    const std::vector<std::uint8_t> png = {1, 2, 3};
    SaveResult saved = saveBlueprint(longest, withParts(1), std::span<const std::uint8_t>(png));
    ASSERT_TRUE(saved.ok()) << saved.error;
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(blueprintsFolder()))
        files.insert(entry.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{longest + ".bp", longest + ".png"}));
    ASSERT_TRUE(loadBlueprint(saved.file).ok());
    EXPECT_EQ(contents(previewPath(saved.file)), "\x01\x02\x03");
    EXPECT_FALSE(saveBlueprint(longest + "d", withParts(1)).ok());
}

TEST(BlueprintFile, AFileThatIsNotABlueprintFailsToLoad) {
    TempDataDirectory data("qm_blueprint_bad_test");
    auto file = blueprintsFolder() / "junk.bp";
    std::ofstream(file) << "not a stream";
    LoadResult<Blueprint> loaded = loadBlueprint(file);
    EXPECT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error.find("junk.bp"), std::string::npos);
    EXPECT_FALSE(loadBlueprint(blueprintsFolder() / "missing.bp").ok());
}
