// Inputs the fuzzer produced, kept: each must be refused with an error by
// every reader, and nothing more.
#include <gtest/gtest.h>

#include <filesystem>

#include "creations/blueprints/blueprint_file.h"
#include "creations/posimation/posimation_file.h"
#include "engine/serial/format.h"
#include "engine/util/file_bytes.h"
#include "items/weapons/weapon_file.h"

TEST(FuzzRegression, EveryKeptInputIsAnError) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(QM_TESTS_DIR) / "data" / "nrbf")) {
        std::string bytes = eng::readFileBytes(entry.path());
        std::string name = entry.path().filename().string();
        EXPECT_THROW(Quillmoor::readBlueprint(bytes), eng::nrbf::FormatError) << name;
        EXPECT_THROW(Quillmoor::readPosimation(bytes), eng::nrbf::FormatError) << name;
        EXPECT_THROW(Quillmoor::readWeapon(bytes), eng::nrbf::FormatError) << name;
        ++count;
    }
    EXPECT_GE(count, 20u);
}
