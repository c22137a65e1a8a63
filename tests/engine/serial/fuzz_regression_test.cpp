// Inputs the fuzzer produced, kept: those at the top must be refused with an
// error by every reader; those under valid/ are blueprints whose JSON must
// read back to the same JSON.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/record_json.h"
#include "creations/blueprints/blueprint_file.h"
#include "creations/posimation/posimation_file.h"
#include "engine/serial/format.h"
#include "engine/util/file_bytes.h"
#include "items/weapons/weapon_file.h"

TEST(FuzzRegression, EveryKeptInputIsAnError) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(QM_TESTS_DIR) / "data" / "nrbf")) {
        if (entry.is_directory()) continue;
        std::string bytes = eng::readFileBytes(entry.path());
        std::string name = entry.path().filename().string();
        EXPECT_THROW(Quillmoor::readBlueprint(bytes), eng::nrbf::FormatError) << name;
        EXPECT_THROW(Quillmoor::readPosimation(bytes), eng::nrbf::FormatError) << name;
        EXPECT_THROW(Quillmoor::readWeapon(bytes), eng::nrbf::FormatError) << name;
        ++count;
    }
    EXPECT_GE(count, 20u);
}

TEST(FuzzRegression, KeptBlueprintsSurviveTheirJson) {
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(QM_TESTS_DIR) / "data" / "nrbf" / "valid")) {
        Quillmoor::Blueprint bp = Quillmoor::readBlueprint(eng::readFileBytes(entry.path()));
        Quillmoor::Json json = Quillmoor::recordToJson(bp);
        EXPECT_EQ(Quillmoor::recordToJson(Quillmoor::recordFromJson<Quillmoor::Blueprint>(json)),
                  json)
            << entry.path().filename();
    }
}
