#include <gtest/gtest.h>

#include <fstream>

#include "app/file_command.h"
#include "creations/blueprints/blueprint_file.h"
#include "creations/posimation/posimation_file.h"
#include "items/weapons/weapon_file.h"
#include "tests/temp_data_directory.h"

using namespace Quillmoor;

namespace {
struct CommandRun {
    int code;
    std::string out, err;
};
CommandRun run(std::vector<std::string> args) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = qm::runFileCommand(args);
    std::string out = testing::internal::GetCapturedStdout();
    return {code, out, testing::internal::GetCapturedStderr()};
}
void write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}
}  // namespace

TEST(FileCommand, DumpMakeDumpGivesTheSameJson) {
    TempDataDirectory data("qm_file_command_test");
    Blueprint bp;
    BlueprintPlank plank;
    plank.Rotation = 0.1f;
    plank.WeldIds = IdList::restore({4, 5}, 8, 3);
    bp.BlueprintPlanks.push_back(plank);
    BlueprintPart stickman;
    stickman.PrefabPath = "Stickman";
    stickman.BodyPartEulerZs = std::vector<float>{1.5f};
    bp.BlueprintParts.push_back(stickman);
    BlueprintSticker sticker;
    sticker.TextureData = {0, 255, 16};
    bp.BlueprintStickers = std::vector<BlueprintSticker>{sticker};
    Posimation pose;
    pose.FileName = "wave";
    pose.Timeline.Add(1.0f, FrameList{{"Hips", {1, 2, 3}}});
    pose.Timeline.Add(0.25f, FrameList{});
    WeaponData weapon;
    weapon.Name = "Gun";
    weapon.WeaponTextureData = std::vector<std::uint8_t>{9, 8, 7};
    weapon.TrailColorA = std::numeric_limits<float>::quiet_NaN();

    const std::pair<std::string, std::string> files[] = {
        {"a.bp", writeBlueprint(bp)}, {"a.p", writePosimation(pose)}, {"a.w", writeWeapon(weapon)}};
    for (const auto& [name, bytes] : files) {
        auto original = data.path() / name;
        write(original, bytes);
        CommandRun first = run({"dump", original.string()});
        ASSERT_EQ(first.code, 0) << first.err;
        auto json = data.path() / (name + ".json");
        write(json, first.out);
        auto remade = data.path() / ("b" + std::filesystem::path(name).extension().string());
        ASSERT_EQ(run({"make", json.string(), remade.string()}).code, 0);
        CommandRun second = run({"dump", remade.string()});
        ASSERT_EQ(second.code, 0) << second.err;
        EXPECT_EQ(second.out, first.out) << name;
    }
    CommandRun pos = run({"dump", (data.path() / "a.p").string()});
    // Keys in ascending order, null and base64 as described.
    EXPECT_LT(pos.out.find("0.25"), pos.out.find("\"key\": 1.0"));
    CommandRun bpDump = run({"dump", (data.path() / "a.bp").string()});
    EXPECT_NE(bpDump.out.find("\"GhostIds\": null"), std::string::npos);
    EXPECT_NE(bpDump.out.find("\"TextureData\": \"AP8Q\""), std::string::npos);
    EXPECT_NE(bpDump.out.find("\"Rotation\": 0.1,"), std::string::npos);
}

TEST(FileCommand, FailuresSayWhyOnOneLine) {
    TempDataDirectory data("qm_file_command_fail_test");
    write(data.path() / "junk.bp", std::string("\0\1\2", 3));
    write(data.path() / "bad.json", "{\"BlueprintPlanks\": 3}");
    const std::vector<std::vector<std::string>> cases = {
        {"dump", (data.path() / "missing.bp").string()},
        {"dump", (data.path() / "junk.bp").string()},
        {"make", (data.path() / "bad.json").string(), (data.path() / "out.bp").string()},
        {"make", (data.path() / "bad.json").string(), (data.path() / "out.txt").string()},
    };
    for (const auto& args : cases) {
        CommandRun r = run(args);
        EXPECT_NE(r.code, 0) << args[1];
        EXPECT_TRUE(r.out.empty());
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    EXPECT_EQ(run({"dump"}).code, 1);
    EXPECT_FALSE(std::filesystem::exists(data.path() / "out.bp"));
}
