#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

#include "creations/rooms/room_state.h"
#include "engine/platform/asset_directory.h"
#include "engine/snapshot/snapshot_difference.h"
#include "tests/ragdoll/game_fixture.h"

namespace {

using json = nlohmann::json;

void collectTemplates(const json& node, std::vector<std::string>& out) {
    if (node.is_object()) {
        if (node.value("type", "") == "CatalogueGroup" && node.contains("fields"))
            for (const json& t : node["fields"].value("Templates", json::array()))
                out.push_back(t.get<std::string>());
        for (auto& [key, value] : node.items()) collectTemplates(value, out);
    } else if (node.is_array()) {
        for (const json& e : node) collectTemplates(e, out);
    }
}

// Every template the catalogue offers, so a component added to any of them
// is checked without a line here.
std::vector<std::string> catalogueTemplates() {
    std::ifstream in(eng::assetDirectory() / "templates/UI/SpawnPanel.json");
    std::vector<std::string> out;
    collectTemplates(json::parse(in), out);
    return out;
}

class RoomRoundTrip : public ragdoll_test::GameTest,
                      public ::testing::WithParamInterface<std::string> {
  protected:
    // The two forms a room is kept in: bytes for undo, JSON for files.
    std::vector<std::string> restoreAs(bool fromFile, const Quillmoor::RoomCapture& room) {
        return fromFile ? Quillmoor::RestoreRoom(scene(), Quillmoor::RoomJson(room))
                        : Quillmoor::RestoreRoom(scene(), room);
    }
};

// Spawned, run for a second, captured, rebuilt into an emptied room and
// captured again: every field of every component comes back as it was.
TEST_P(RoomRoundTrip, EveryFieldComesBack) {
    // Something under it, for what joins or sticks to what it lands on.
    spawn("Environment/Box", {0, 1.5f});
    spawn(GetParam(), {0, 1.5f});
    seconds(1);
    Quillmoor::RoomCapture first = Quillmoor::CaptureRoomBytes(scene());
    ASSERT_FALSE(first.objects.roots.empty());
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "from JSON" : "from bytes");
        Quillmoor::ClearRoom(scene());
        ASSERT_TRUE(Quillmoor::RoomRoots(scene()).empty());
        std::vector<std::string> skipped = restoreAs(fromFile, first);
        EXPECT_TRUE(skipped.empty()) << GetParam() << ": " << skipped.front();
        Quillmoor::RoomCapture second = Quillmoor::CaptureRoomBytes(scene());
        EXPECT_EQ(eng::snapshotDifference(first.objects, second.objects), "")
            << "in " << GetParam();
        EXPECT_EQ(first.rest, second.rest);
    }
}

// The rebuilt room runs on: a second later it is still there, and a third
// capture rebuilds as well.
TEST_P(RoomRoundTrip, RebuiltRoomRunsOn) {
    spawn(GetParam(), {0, 1.5f});
    seconds(0.5f);
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "from JSON" : "from bytes");
        restoreAs(fromFile, Quillmoor::CaptureRoomBytes(scene()));
        seconds(1);
        Quillmoor::RoomCapture later = Quillmoor::CaptureRoomBytes(scene());
        restoreAs(fromFile, later);
        EXPECT_EQ(
            eng::snapshotDifference(later.objects, Quillmoor::CaptureRoomBytes(scene()).objects),
            "")
            << "in " << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, RoomRoundTrip, ::testing::ValuesIn(catalogueTemplates()),
                         [](const auto& info) {
                             std::string name;
                             for (char c : info.param) name += std::isalnum(c) ? c : '_';
                             return name;
                         });

// The main scene's own room: the stickman it makes on start, in its first second.
class MainRoomRoundTrip : public ragdoll_test::GameTest {};

TEST_F(MainRoomRoundTrip, DefaultStickmanComesBack) {
    Quillmoor::Settings::CreateStickmanOnStart = 1;
    eng::SceneManager::instance().requestReload();
    frames(1);
    seconds(1);
    json first = Quillmoor::CaptureRoom(scene());
    ASSERT_FALSE(first["objects"].empty());
    Quillmoor::ClearRoom(scene());
    Quillmoor::RestoreRoom(scene(), first);
    EXPECT_EQ(eng::snapshotDifference(first, Quillmoor::CaptureRoom(scene())), "");
}

}  // namespace
