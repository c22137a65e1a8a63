#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "creations/rooms/room_picture.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture.h"
#include "tests/support/run_binary.h"

namespace {

using json = nlohmann::json;

// The save and load steps and --room, through the real binary: each run is a
// fresh start of the game.
struct RoomScenarioTest : ::testing::Test {
    test::TempDir dir;
    test::BinaryResult run(const std::string& steps, const std::string& extra = "") {
        dir.write("s.json",
                  R"({"settings": {"CreateStickmanOnStart": 0}, "steps": )" + steps + "}");
        return test::runQuillmoor("--headless --scenario '" + dir.file("s.json").string() +
                                  "' --data-dir '" + dir.file("data").string() + "' --dump '" +
                                  dir.file("out.json").string() + "'" + extra);
    }
    json dump() {
        std::ifstream in(dir.file("out.json"));
        return json::parse(in);
    }
    static bool isRoomPicture(const std::filesystem::path& file) {
        auto picture = eng::loadImageFile(file);
        return picture && picture->width() == Quillmoor::kRoomPictureWidth &&
               picture->height() == Quillmoor::kRoomPictureHeight;
    }
    static std::vector<std::string> names(const json& dump) {
        std::vector<std::string> out;
        for (const json& o : dump["objects"]) out.push_back(o["name"]);
        return out;
    }
};

TEST_F(RoomScenarioTest, ASavedRoomOpensInTheNextRunByStepAndByCommandLine) {
    std::string room = dir.file("crates.room").string();
    auto saved = run(R"([{"spawn": "Environment/Box", "at": [-2, 3]},
                         {"spawn": "Environment/Box", "at": [2, 3]}, {"seconds": 1},
                         {"save": ")" +
                     room + R"("}])");
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    EXPECT_TRUE(isRoomPicture(dir.file("crates.png"))) << "the picture beside the file";
    json before = dump();

    for (const std::string& how : {std::string("step"), std::string("--room")}) {
        SCOPED_TRACE(how);
        auto loaded = how == "step" ? run(R"([{"spawn": "Environment/Ball", "at": [0, 3]},
                                              {"load": ")" +
                                          room + R"("}])")
                                    : run("[]", " --room '" + room + "'");
        ASSERT_EQ(loaded.exitCode, 0) << loaded.output;
        json after = dump();
        EXPECT_EQ(names(after), names(before)) << "the ball made before loading is gone";
        int boxes = 0;
        for (std::size_t i = 0; i < before["objects"].size(); ++i) {
            const json& a = before["objects"][i];
            const json& b = after["objects"][i];
            if (a["name"] != "Box(Clone)") continue;
            ++boxes;
            for (int axis : {0, 1})
                EXPECT_NEAR(a["position"][axis].get<double>(), b["position"][axis].get<double>(),
                            1e-3);
        }
        EXPECT_EQ(boxes, 2);
    }
}

// The panel's presses save as the step does, picture and all.
TEST_F(RoomScenarioTest, ThePanelSavesARoomWithItsPictureInAScenario) {
    auto r = run(R"([{"spawn": "Environment/Box", "at": [0, 3]}, {"seconds": 0.5},
                     {"click": "ToolBar/RoomsPanel"}, {"set": "RoomsPanel/Name", "value": "Box"},
                     {"click": "RoomsPanel/Save"}])");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir.file("data") / "Rooms" / "Box.room"));
    EXPECT_TRUE(isRoomPicture(dir.file("data") / "Rooms" / "Box.png"));
}

TEST_F(RoomScenarioTest, AMissingOrDamagedRoomEndsTheRunWithOneLine) {
    dir.write("bad.room", "{\"format\": \"Quillmoor room\", \"version\": 1, \"room\": [");
    std::string bad = dir.file("bad.room").string();
    std::string missing = dir.file("none.room").string();
    EXPECT_TRUE(test::failedWithOneLine(run(R"([{"load": ")" + bad + R"("}])"), "bad.room"));
    EXPECT_TRUE(test::failedWithOneLine(run(R"([{"load": ")" + missing + R"("}])"), "none.room"));
    EXPECT_TRUE(test::failedWithOneLine(run("[]", " --room '" + bad + "'"), "--room"));
    EXPECT_TRUE(test::failedWithOneLine(run(R"([{"save": 3}])"), "save"));
}

}  // namespace
