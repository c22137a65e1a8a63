#include <gtest/gtest.h>

#include <fstream>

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
    SaveResult refused = saveBlueprint("../Posimations/x", withParts(0));
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.error.empty());
    EXPECT_FALSE(std::filesystem::exists(data.path() / "Posimations" / "x.bp"));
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
