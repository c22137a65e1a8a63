#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/file_name.h"
#include "core/history/user_action.h"
#include "core/services/spawning.h"
#include "creations/rooms/room_history.h"
#include "creations/rooms/room_picture.h"
#include "creations/rooms/room_state.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/capture.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_capture.h"
#include "engine/ui/ui_frame.h"
#include "engine/util/file_bytes.h"
#include "tests/tools/main_scene.h"

namespace {

namespace fs = std::filesystem;

// The main scene drawn headless, with the rooms panel open over a room of
// one crate resting on the floor.
struct RoomsPanelTest : tools_test::MainScene {
    std::unique_ptr<eng::HeadlessRenderer> renderer;

    void SetUp() override {
        MainScene::SetUp();
        std::string why;
        renderer = eng::HeadlessRenderer::create(&why);
        if (!renderer) GTEST_SKIP() << "no OpenGL: " << why;
        start();
        crate = Quillmoor::SpawnWithStamp("Environment/Box", {2, 0.6f});
        frames(30);
        click("ToolBar/RoomsPanel");
        frames(1);
    }
    void TearDown() override {
        eng::finishBackgroundWrites();
        MainScene::TearDown();
    }

    fs::path rooms() { return dir.file("data") / "Rooms"; }
    fs::path roomFile(const std::string& name) { return rooms() / (name + ".room"); }
    void save(const std::string& name) {
        eng::ui::setWidget(scene(), "RoomsPanel/Name", name);
        click("RoomsPanel/Save");
        frames(1);
        eng::finishBackgroundWrites();
    }
    std::string message() {
        return widget("RoomsPanel/Message")->getComponent<eng::ui::Text>()->text;
    }
    eng::ui::Image* tilePicture(const std::string& room) {
        eng::GameObject* tile = widget("RoomsPanel/" + room);
        if (!tile) return nullptr;
        return tile->transform().find("Picture")->gameObject().getComponent<eng::ui::Image>();
    }
    std::size_t roomRoots() { return Quillmoor::RoomRoots(scene()).size(); }
    bool panelOpen() { return find("/Canvas/Rooms Panel")->activeSelf(); }

    eng::GameObject* crate = nullptr;
};

TEST_F(RoomsPanelTest, SavesListsOpensAndDeletesARoomWithItsPicture) {
    eng::Vec3 saved = crate->transform().position();
    std::size_t savedRoots = roomRoots();
    std::string crateName = crate->name;
    save("Crate");
    EXPECT_NE(message().find("Crate"), std::string::npos) << message();
    ASSERT_TRUE(fs::exists(roomFile("Crate")));
    std::string why;
    auto picture = eng::loadImageFile(rooms() / "Crate.png", &why);
    ASSERT_TRUE(picture) << why;
    EXPECT_EQ(picture->width(), Quillmoor::kRoomPictureWidth);
    EXPECT_EQ(picture->height(), Quillmoor::kRoomPictureHeight);
    ASSERT_TRUE(tilePicture("Crate")) << "the list shows the saved room";
    EXPECT_TRUE(tilePicture("Crate")->texture()) << "with its picture";

    // The room changes: the crate goes, two others come.
    Quillmoor::ClearRoom(scene());
    Quillmoor::SpawnWithStamp("Environment/Box", {-3, 2});
    Quillmoor::SpawnWithStamp("Environment/Box", {-5, 2});
    Quillmoor::UserAction::Finished();
    frames(2);
    click("RoomsPanel/Crate");
    frames(1);
    EXPECT_FALSE(panelOpen()) << "opening a room shows it";
    std::vector<eng::GameObject*> roots = Quillmoor::RoomRoots(scene());
    ASSERT_EQ(roots.size(), savedRoots);
    std::vector<eng::GameObject*> crates;
    for (eng::GameObject* r : roots)
        if (r->name == crateName) crates.push_back(r);
    ASSERT_EQ(crates.size(), 1u);
    EXPECT_NEAR(crates[0]->transform().position().x, saved.x, 1e-3);
    EXPECT_NEAR(crates[0]->transform().position().y, saved.y, 1e-3);

    // Opening a room is a step of undo like any other.
    find("/Room History")->getComponent<Quillmoor::RoomHistory>()->Undo();
    frames(1);
    EXPECT_EQ(roomRoots(), 2u) << "the two boxes are back";
    click("ToolBar/RoomsPanel");
    frames(1);
    click("RoomsPanel/Crate/Delete");
    frames(1);
    EXPECT_TRUE(fs::exists(roomFile("Crate"))) << "the first press only asks";
    click("RoomsPanel/Crate/ConfirmDelete");
    frames(1);
    EXPECT_FALSE(fs::exists(roomFile("Crate")));
    EXPECT_FALSE(fs::exists(rooms() / "Crate.png"));
    EXPECT_FALSE(widget("RoomsPanel/Crate"));
    EXPECT_TRUE(widget("RoomsPanel/Empty")) << "the empty list says so";
    EXPECT_EQ(roomRoots(), 2u) << "deleting a file leaves the room alone";
}

// The confirming press sits away from the delete button, so a double tap
// there deletes nothing; a tap on the tile or on Keep takes the question back.
TEST_F(RoomsPanelTest, DeletingTakesASecondPressElsewhereAndCanBeTakenBack) {
    save("Keep Me");
    click("RoomsPanel/Keep Me/Delete");
    frames(1);
    eng::GameObject* remove = widget("RoomsPanel/Keep Me/Delete");
    eng::GameObject* confirm = widget("RoomsPanel/Keep Me/ConfirmDelete");
    ASSERT_TRUE(confirm);
    eng::ui::UiFrame layout = eng::ui::UiFrame::build();
    const eng::ui::Element* removeAt = layout.find(*remove);
    const eng::ui::Element* confirmAt = layout.find(*confirm);
    ASSERT_TRUE(removeAt && confirmAt);
    EXPECT_FALSE(confirmAt->rect.contains(removeAt->rect.center()));
    EXPECT_NE(layout.hit(removeAt->rect.center())->object, confirm);

    struct Case {
        const char* takeBack;
    } cases[] = {{"RoomsPanel/Keep Me/CancelDelete"}, {"RoomsPanel/Keep Me"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.takeBack);
        click("RoomsPanel/Keep Me/Delete");
        frames(1);
        click(c.takeBack);
        frames(1);
        EXPECT_FALSE(widget("RoomsPanel/Keep Me/ConfirmDelete"));
        EXPECT_TRUE(fs::exists(roomFile("Keep Me")));
        EXPECT_TRUE(panelOpen()) << "taking it back opens nothing";
    }
}

TEST_F(RoomsPanelTest, ARefusedNameShowsWhyAndWritesNothing) {
    for (const char* hostile :
         {"../escape", "a/b", "", "   ", "CON", "dot.", "tab\there", "..", "C:\\Windows"}) {
        SCOPED_TRACE(hostile);
        save(hostile);
        EXPECT_EQ(message(), Quillmoor::checkFileName(hostile).error);
        EXPECT_FALSE(message().empty());
    }
    EXPECT_TRUE(fs::is_empty(rooms()));
    EXPECT_FALSE(fs::exists(dir.file("data") / "escape.room"));
    EXPECT_TRUE(widget("RoomsPanel/Empty"));
}

// The longest name the check lets through fits a file name with ".room" too.
// Names at the edges of what the name check takes save with their picture
// and get their tile: the longest, and one that begins with a dot (a hidden
// file, but the user's own room).
TEST_F(RoomsPanelTest, NamesAtTheEdgesSaveWithTheirPictureAndTile) {
    std::string longest;  // 62 rockets of 4 bytes and 2 letters: 255 bytes with ".room"
    for (int i = 0; i < 62; ++i) longest += "\xf0\x9f\x9a\x80";
    longest += "ab";
    for (const std::string& name : {longest, std::string(".45 Colt")}) {
        SCOPED_TRACE(name);
        save(name);
        EXPECT_TRUE(fs::exists(roomFile(name))) << message();
        EXPECT_TRUE(fs::exists(rooms() / (name + ".png")));
        EXPECT_TRUE(tilePicture(name));
    }
}

// A damaged room file is refused with its one line, and the room stays.
TEST_F(RoomsPanelTest, ADamagedRoomFileShowsWhyAndChangesNothing) {
    dir.write("data/Rooms/Broken.room",
              "{\"format\": \"Quillmoor room\", \"version\": 1, \"room\": [");
    click("RoomsPanel/Close");
    click("ToolBar/RoomsPanel");
    frames(1);
    std::size_t before = roomRoots();
    click("RoomsPanel/Broken");
    frames(1);
    EXPECT_EQ(message().rfind("Broken.room: ", 0), 0u) << message();
    EXPECT_EQ(roomRoots(), before);
    EXPECT_TRUE(panelOpen());
}

// Saving under a name in use asks first, and the old room stays until the
// second press.
TEST_F(RoomsPanelTest, SavingOverARoomTakesASecondPress) {
    save("Same");
    std::string first = eng::readFileBytes(roomFile("Same"));
    Quillmoor::SpawnWithStamp("Environment/Box", {-3, 2});
    frames(2);
    save("Same");
    EXPECT_EQ(eng::readFileBytes(roomFile("Same")), first);
    EXPECT_NE(message().find("again"), std::string::npos) << message();
    save("Same");
    EXPECT_NE(eng::readFileBytes(roomFile("Same")), first);
}

// A room without its picture, or with a damaged one, or one far larger than
// any room picture (a small file that decodes to tens of megabytes), still
// gets its tile, empty; no crash.
TEST_F(RoomsPanelTest, ATileWithoutAReadablePictureStaysEmpty) {
    save("Whole");
    fs::copy_file(roomFile("Whole"), roomFile("No Picture"));
    fs::copy_file(roomFile("Whole"), roomFile("Damaged"));
    fs::copy_file(roomFile("Whole"), roomFile("Enormous"));
    dir.write("data/Rooms/Damaged.png", "\x89PNG\r\n\x1a\n not really");
    eng::Texture enormous(3000, 3000);
    enormous.fill({0, 0, 0, 255});
    eng::saveImageFile(enormous, rooms() / "Enormous.png", eng::ImageFormat::Png);
    click("RoomsPanel/Close");
    click("ToolBar/RoomsPanel");
    frames(2);
    ASSERT_TRUE(tilePicture("Whole"));
    EXPECT_TRUE(tilePicture("Whole")->texture());
    for (const char* room : {"No Picture", "Damaged", "Enormous"}) {
        SCOPED_TRACE(room);
        ASSERT_TRUE(tilePicture(room));
        EXPECT_FALSE(tilePicture(room)->texture());
    }
    Quillmoor::ClearRoom(scene());
    click("RoomsPanel/Damaged");
    frames(1);
    EXPECT_GT(roomRoots(), 0u) << "the room itself opens";
}

// The open panel shows on the screen, and each tile shows its room's picture
// file: a picture replaced by plain magenta comes out magenta in the tile.
TEST_F(RoomsPanelTest, ThePanelDrawsItsControlsAndEachTileItsPicture) {
    save("Shown");
    eng::Texture magenta(Quillmoor::kRoomPictureWidth, Quillmoor::kRoomPictureHeight);
    magenta.fill({255, 0, 255, 255});
    eng::saveImageFile(magenta, rooms() / "Shown.png", eng::ImageFormat::Png);
    click("RoomsPanel/Close");
    click("ToolBar/RoomsPanel");
    frames(2);
    auto screen = renderer->captureScreen();
    eng::ui::drawInterfaceOver(*screen);
    eng::saveImageFile(*screen, dir.file("panel.png"), eng::ImageFormat::Png);
    eng::ui::UiFrame layout = eng::ui::UiFrame::build();
    // Layout rows count from the top, the screen's from the bottom.
    auto shownAt = [&](const std::string& path, const char* part = nullptr) {
        eng::GameObject* object = widget(path);
        EXPECT_TRUE(object) << path;
        if (object && part) object = &object->transform().find(part)->gameObject();
        const eng::ui::Element* element = object ? layout.find(*object) : nullptr;
        EXPECT_TRUE(element) << path;
        eng::Vec2 c = element ? element->rect.center() : eng::Vec2{};
        return screen->getPixel32(static_cast<int>(c.x),
                                  screen->height() - 1 - static_cast<int>(c.y));
    };
    eng::Color32 tile = shownAt("RoomsPanel/Shown", "Picture");
    EXPECT_GT(tile.r, 200) << "see " << dir.file("panel.png");
    EXPECT_LT(tile.g, 60);
    EXPECT_GT(tile.b, 200);
    eng::Color32 save = shownAt("RoomsPanel/Save");
    EXPECT_GT(save.b, save.r + 60) << "the blue Save button; see " << dir.file("panel.png");
}

}  // namespace
