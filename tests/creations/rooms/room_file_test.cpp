#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/services/time_stamper.h"
#include "creations/rooms/room_file.h"
#include "creations/rooms/room_state.h"
#include "engine/physics/rigid_body.h"
#include "engine/snapshot/snapshot_difference.h"
#include "engine/util/file_bytes.h"
#include "ragdoll/hands/arm.h"
#include "ragdoll/hands/hand.h"
#include "ragdoll/hands/held_item.h"
#include "tests/ragdoll/game_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using json = nlohmann::json;
using Quillmoor::Stickman;

class RoomFileTest : public ragdoll_test::GameTest {
  protected:
    RoomFileTest() : GameTest("qm_room_file_test") {}

    // The game closed and started again over the same data folder.
    void freshRun() {
        qm::endSession();
        qm::resetGameStatics();
        eng::Time::reset();
        qm::prepareSession({.headless = true, .dataDir = folder_.path() / "data"});
        qm::loadMainScene();
        frames(1);
    }
    std::filesystem::path file(const std::string& name) { return folder_.path() / name; }
    Stickman* stickmanStamped(std::int64_t stamp) {
        for (Stickman* s : all())
            if (auto* t = s->getComponent<Quillmoor::TimeStamper>(); t && t->TimeStamp == stamp)
                return s;
        return nullptr;
    }
    std::vector<Stickman*> all() {
        std::vector<Stickman*> out;
        for (eng::GameObject* r : Quillmoor::RoomRoots(scene()))
            if (auto* s = r->getComponent<Stickman>()) out.push_back(s);
        return out;
    }
    static std::int64_t stampOf(const eng::Component& c) {
        return c.getComponent<Quillmoor::TimeStamper>()->TimeStamp;
    }

    TempDataDirectory folder_{"qm_room_files"};
};

// Three stickmen, one holding a knife and one missing an arm and bleeding,
// crates and the default stickman, saved and opened in a fresh run.
TEST_F(RoomFileTest, ARoomComesBackInAFreshRun) {
    Quillmoor::Settings::CreateStickmanOnStart = 1;
    eng::SceneManager::instance().requestReload();
    frames(1);
    Stickman& holder = spawnStickman({-3, 0.02f});
    Stickman& wounded = spawnStickman({0, 0.02f});
    spawnStickman({3, 0.02f});
    for (float x : {-5.0f, 5.0f, 6.0f}) spawn("Environment/Box", {x, 0.5f});
    eng::GameObject& knife = spawn("Handhelds/Knife", {-3, 1});
    frames(2);
    Quillmoor::Hand& hand = *holder.FrontArm->Hand;
    hand.Pickup(*knife.getComponent<Quillmoor::HeldItem>(), nullptr, false);
    part(wounded, "Front Upper Arm").TearOff(false);
    seconds(1);
    ASSERT_EQ(hand.Handheld.get(), knife.getComponent<Quillmoor::HeldItem>());
    ASSERT_FALSE(part(wounded, "Front Upper Arm").OpenWounds.empty());
    const std::int64_t holderStamp = stampOf(holder), woundedStamp = stampOf(wounded);

    Quillmoor::SaveRoomFile(scene(), file("four.room"));
    json saved = Quillmoor::CaptureRoom(scene());
    freshRun();
    Quillmoor::LoadRoomFile(scene(), file("four.room"));

    EXPECT_EQ(eng::snapshotDifference(saved, Quillmoor::CaptureRoom(scene())), "");
    EXPECT_EQ(all().size(), 4u) << "three and the default one";
    Stickman* holderAgain = stickmanStamped(holderStamp);
    Stickman* woundedAgain = stickmanStamped(woundedStamp);
    ASSERT_TRUE(holderAgain && woundedAgain);
    Quillmoor::BodyPart& stump = part(*woundedAgain, "Front Upper Arm");
    EXPECT_TRUE(stump.IsTornOff);
    float blood = stump.BloodLeft();
    seconds(1);
    EXPECT_LT(stump.BloodLeft(), blood) << "the wound still bleeds";
    Quillmoor::HeldItem* held = holderAgain->FrontArm->Hand->Handheld.get();
    ASSERT_TRUE(held) << "the knife is still in the hand";
    EXPECT_EQ(held->gameObject().name, "Knife(Clone)");
    eng::Vec2 gap = held->transform().position().xy() -
                    holderAgain->FrontArm->Hand->transform().position().xy();
    EXPECT_LT(std::sqrt(gap.x * gap.x + gap.y * gap.y), 0.5f) << "and held, not left behind";
}

// A file that is not a room, or a room that cannot be rebuilt, is refused
// with one line and leaves the room as it was.
TEST_F(RoomFileTest, ADamagedFileChangesNothing) {
    spawnStickman();
    frames(2);
    Quillmoor::SaveRoomFile(scene(), file("good.room"));
    std::string good = eng::readFileBytes(file("good.room"));
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    std::string cut = good.substr(0, good.size() / 2);
    std::string badField = good;
    badField.replace(badField.find("\"layer\":\"") + 9, 7, "Nowhere");
    std::string deep = R"({"format":"Quillmoor room","version":1,"room":{"objects":[)";
    for (int i = 0; i < 100000; ++i) deep += R"({"name":"x","children":[)";
    for (int i = 0; i < 100000; ++i) deep += "]}";
    deep += "]}}";
    const Case cases[] = {
        {"cut short", cut, "not a room file"},
        {"not ours", "{\"objects\": []}", "not a room file"},
        {"newer", R"({"format":"Quillmoor room","version":99,"room":{"objects":[]}})", "newer"},
        {"bad layer", badField, "damaged room"},
        {"nested past any room", deep, "nested deeper"},
        {"number past a double",
         R"({"format":"Quillmoor room","version":1,"room":{"objects":[],"timeScale":1e400}})",
         "not a room file"},
    };
    json before = Quillmoor::CaptureRoom(scene());
    for (const Case& c : cases) {
        std::ofstream(file("bad.room")) << c.text;
        try {
            Quillmoor::LoadRoomFile(scene(), file("bad.room"));
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const Quillmoor::RoomFileError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.says), std::string::npos) << c.name << ": " << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << c.name;
        }
        EXPECT_EQ(eng::snapshotDifference(before, Quillmoor::CaptureRoom(scene())), "") << c.name;
    }
}

// An older file: a field this version no longer has is skipped with one
// warning, a field the file lacks keeps its default.
TEST_F(RoomFileTest, AnOlderFileLoadsWithOneWarning) {
    spawn("Environment/Box", {0, 0.5f});
    frames(2);
    json room = Quillmoor::CaptureRoom(scene());
    json& fields = room["objects"][0]["components"][0]["fields"];
    fields["RetiredField"] = 3;
    fields["AnotherRetired"] = true;
    fields.erase("gravityScale");
    std::ofstream(file("old.room")) << Quillmoor::RoomFileText(room);
    test::WarningCapture log;
    Quillmoor::LoadRoomFile(scene(), file("old.room"));
    EXPECT_EQ(log.lines.size(), 1u);
    ASSERT_EQ(Quillmoor::RoomRoots(scene()).size(), 1u);
    auto* body = Quillmoor::RoomRoots(scene())[0]->getComponent<eng::RigidBody>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->gravityScale(), 1.0f);
}

// What JSON cannot hold (an unbreakable joint's limit) goes as a text the
// fields read back, however deep it sits.
TEST_F(RoomFileTest, InfinitiesGoAsTextsAtAnyDepth) {
    const double inf = std::numeric_limits<double>::infinity();
    json room = {{"objects", json::array()},
                 {"deep", {{"list", {1.5, -inf, json::array({inf})}}}},
                 {"odd", std::nan("")}};
    json back = Quillmoor::ParseRoomFile(Quillmoor::RoomFileText(room), "x.room");
    EXPECT_EQ(back["deep"]["list"], json({1.5, "-Infinity", json::array({"Infinity"})}));
    EXPECT_EQ(back["odd"], "NaN");
}

}  // namespace
