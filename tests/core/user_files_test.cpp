#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "core/files/user_files.h"
#include "tests/support/file_age.h"
#include "tests/support/run_binary.h"
#include "tests/temp_data_directory.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// What a save killed mid-write leaves: a temporary nobody holds any more.
void leaveKilledSave(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "half a save";
    ASSERT_TRUE(test::makeOld(file, 2h));
}

// Valid as any of them, preferences included, so the game keeps each where it is.
void writeUserFile(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "{}";
    ASSERT_TRUE(test::makeOld(file, 2h));
}

std::set<std::string> everything(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

const char* const kKilledSaves[] = {
    ".qm-Pref01.tmp",              // beside preferences.json
    "Blueprints/.qm-Blue01.tmp",   //
    "Posimations/.qm-Posi01.tmp",  //
    "Weapons/.qm-Weap01.tmp",      //
};
const char* const kKept[] = {
    "preferences.json", "Blueprints/Tank.bp", "Blueprints/Tank.png",
    "Blueprints/Old/.qm-Deep01.tmp",  // deeper folders are not the game's
};

std::set<std::string> keptEntries() {
    return {"preferences.json",    "Blueprints",     "Blueprints/Tank.bp",
            "Blueprints/Tank.png", "Blueprints/Old", "Blueprints/Old/.qm-Deep01.tmp",
            "Posimations",         "Weapons"};
}

}  // namespace

TEST(UserFiles, TheSweepCoversTheDataFolderAndEachStorageFolder) {
    TempDataDirectory data("qm_user_files_sweep_test");
    for (const char* name : kKilledSaves) leaveKilledSave(data.path() / name);
    for (const char* name : kKept) writeUserFile(data.path() / name);
    fs::create_symlink("nowhere", data.path() / "Broken");  // nothing to sweep, no reason to stop
    for (const char* name : {"Another", "More"}) fs::create_directories(data.path() / name);

    EXPECT_EQ(Quillmoor::sweepUserFolders(), std::size(kKilledSaves));
    std::set<std::string> kept = keptEntries();
    kept.insert({"Broken", "Another", "More"});
    EXPECT_EQ(everything(data.path()), kept);
    EXPECT_EQ(Quillmoor::sweepUserFolders(), 0u);
}

TEST(UserFiles, TheGameSweepsWhenItStarts) {
    test::TempDir dir;
    fs::path data = dir.file("data");
    for (const char* name : kKilledSaves) leaveKilledSave(data / name);
    for (const char* name : kKept) writeUserFile(data / name);
    dir.write("s.json", R"({"settings": {"CreateStickmanOnStart": 0}, "steps": [{"frames": 1}]})");

    auto run = test::runQuillmoor("--headless --scenario '" + dir.file("s.json").string() +
                                  "' --data-dir '" + data.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::set<std::string> left = everything(data);
    for (const char* name : kKilledSaves) EXPECT_FALSE(left.count(name)) << name;
    for (const std::string& name : keptEntries()) EXPECT_TRUE(left.count(name)) << name;
}
