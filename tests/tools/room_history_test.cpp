#include <gtest/gtest.h>

#include "core/history/user_action.h"
#include "core/services/spawning.h"
#include "core/services/time_stamper.h"
#include "creations/rooms/room_history.h"
#include "creations/rooms/room_state.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/texture.h"
#include "engine/snapshot/snapshot_difference.h"
#include "engine/ui/ui_capture.h"
#include "engine/ui/ui_frame.h"
#include "ragdoll/body_part.h"
#include "ragdoll/stickman.h"
#include "tests/tools/main_scene.h"

namespace {

using Quillmoor::RoomHistory;

class RoomHistoryTest : public tools_test::MainScene {
  protected:
    void SetUp() override {
        MainScene::SetUp();
        start();
    }
    void press(const std::string& keys) {
        bool ctrl = keys.starts_with("Ctrl+");
        bool shift = keys.find("Shift+") != std::string::npos;
        eng::Key key = keys.back() == 'Y' ? eng::Key::Y : eng::Key::Z;
        if (ctrl) input().pushKey(eng::Key::LeftControl, true);
        if (shift) input().pushKey(eng::Key::LeftShift, true);
        input().pushKey(key, true);
        input().pushKey(key, false);
        if (shift) input().pushKey(eng::Key::LeftShift, false);
        if (ctrl) input().pushKey(eng::Key::LeftControl, false);
        frames(1);
    }
    std::vector<eng::GameObject*> named(const std::string& name) {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* r : Quillmoor::RoomRoots(scene()))
            if (r->name == name) out.push_back(r);
        return out;
    }
};

// Placed from the catalogue, undone, redone by each of the redo keys.
TEST_F(RoomHistoryTest, APlacedCrateGoesWithUndoAndComesBackWithRedo) {
    click("ToolBar/SpawnPanel");
    click("SpawnPanel/Box");
    tap({2, 6});
    frames(1);
    ASSERT_EQ(named("Box(Clone)").size(), 1u);
    eng::Vec2 where = named("Box(Clone)")[0]->transform().position().xy();
    for (const char* redo : {"Ctrl+Shift+Z", "Ctrl+Y"}) {
        SCOPED_TRACE(redo);
        press("Ctrl+Z");
        EXPECT_TRUE(named("Box(Clone)").empty());
        press(redo);
        ASSERT_EQ(named("Box(Clone)").size(), 1u);
        eng::Vec2 back = named("Box(Clone)")[0]->transform().position().xy();
        EXPECT_NEAR(back.x, where.x, 1e-3);
        EXPECT_NEAR(back.y, where.y, 0.05) << "one frame of fall at most";
    }
    press("Z");
    EXPECT_EQ(named("Box(Clone)").size(), 1u) << "Z alone undoes nothing";
}

// The tool bar's buttons, for touch, do what the keys do.
TEST_F(RoomHistoryTest, TheToolBarButtonsUndoAndRedo) {
    ASSERT_TRUE(widget("ToolBar/Undo") && widget("ToolBar/Redo"));
    Quillmoor::SpawnWithStamp("Environment/Box", {2, 0.5f});
    Quillmoor::UserAction::Finished();
    frames(1);
    click("ToolBar/Undo");
    EXPECT_TRUE(named("Box(Clone)").empty());
    click("ToolBar/Redo");
    EXPECT_EQ(named("Box(Clone)").size(), 1u);
}

// Light pixels of the icon in its left and right lower quarters, where the arrowheads are.
std::pair<int, int> arrowheadSides(const eng::Texture& screen, eng::GameObject& button) {
    eng::ui::UiFrame frame = eng::ui::UiFrame::build();
    const eng::ui::Element* e = frame.find(button.transform().find("Icon")->gameObject());
    if (!e) return {0, 0};
    int left = 0, right = 0;
    const float midX = e->rect.x + e->rect.width / 2, midY = e->rect.y + e->rect.height / 2;
    for (int y = static_cast<int>(midY); y < static_cast<int>(e->rect.max().y); ++y)
        for (int x = static_cast<int>(e->rect.x); x < static_cast<int>(e->rect.max().x); ++x) {
            eng::Color32 c = screen.getPixel32(x, screen.height() - 1 - y);
            if (c.r > 200 && c.g > 200 && c.b > 200) ++(x < midX ? left : right);
        }
    return {left, right};
}

TEST_F(RoomHistoryTest, TheButtonsShowArrowsTurningBackAndOn) {
    std::string why;
    auto renderer = eng::HeadlessRenderer::create(&why);
    if (!renderer) GTEST_SKIP() << "no OpenGL: " << why;
    frames(1);
    auto screen = renderer->captureScreen();
    eng::ui::drawInterfaceOver(*screen);
    auto [undoLeft, undoRight] = arrowheadSides(*screen, *widget("ToolBar/Undo"));
    auto [redoLeft, redoRight] = arrowheadSides(*screen, *widget("ToolBar/Redo"));
    EXPECT_GT(undoLeft, 2 * undoRight + 10) << "undo's head on the left";
    EXPECT_GT(redoRight, 2 * redoLeft + 10) << "redo's head on the right";
}

// A stickman deleted comes back with its wounds.
TEST_F(RoomHistoryTest, ADeletedStickmanReturnsWithItsWounds) {
    eng::GameObject* man = Quillmoor::SpawnWithStamp("Stickman", {3, 0.02f});
    const std::int64_t stamp = man->getComponent<Quillmoor::TimeStamper>()->TimeStamp;
    Quillmoor::UserAction::Finished();
    frames(30);
    auto* stickman = man->getComponent<Quillmoor::Stickman>();
    Quillmoor::BodyPart* shin = nullptr;
    for (const auto& p : stickman->AllBodyParts)
        if (p->gameObject().name == "Front Shin") shin = p.get();
    ASSERT_TRUE(shin);
    shin->AddOpenWound(shin->transform(), shin->transform().position().xy());
    Quillmoor::UserAction::Finished();
    frames(1);
    auto stamped = [&]() -> Quillmoor::Stickman* {
        for (eng::GameObject* r : named("Stickman(Clone)"))
            if (r->getComponent<Quillmoor::TimeStamper>()->TimeStamp == stamp)
                return r->getComponent<Quillmoor::Stickman>();
        return nullptr;
    };
    scene().destroy(man);
    Quillmoor::UserAction::Finished();
    frames(2);
    ASSERT_FALSE(stamped());
    press("Ctrl+Z");
    Quillmoor::Stickman* back = stamped();
    ASSERT_TRUE(back);
    int wounds = 0;
    for (const auto& p : back->AllBodyParts) wounds += static_cast<int>(p->OpenWounds.size());
    EXPECT_EQ(wounds, 1);
}

// A step shares what did not change: a second crate costs about one crate.
TEST_F(RoomHistoryTest, AStepHoldsOnlyWhatChanged) {
    for (float x : {-4.0f, -2.0f, 0.0f, 2.0f}) Quillmoor::SpawnWithStamp("Stickman", {x, 0.02f});
    Quillmoor::UserAction::Finished();
    frames(2);
    std::size_t before = RoomHistory::MemoryInUse();
    // Asleep, the stickmen do not change between the steps.
    for (eng::GameObject* r : Quillmoor::RoomRoots(scene())) r->setActive(false);
    Quillmoor::UserAction::Finished();
    frames(1);
    std::size_t still = RoomHistory::MemoryInUse();
    Quillmoor::SpawnWithStamp("Environment/Box", {6, 0.5f});
    Quillmoor::UserAction::Finished();
    frames(1);
    std::size_t crate = RoomHistory::MemoryInUse() - still;
    EXPECT_GT(still, before);
    EXPECT_LT(crate, (still - before) / 4) << "the frozen stickmen are shared, not copied";
}

// Each root's bytes stand alone: with the first of the stickmen gone, the
// others are still shared, and undo brings the first back.
TEST_F(RoomHistoryTest, ARootGoneBeforeOthersLeavesThemShared) {
    for (float x : {-4.0f, -2.0f, 0.0f, 2.0f}) Quillmoor::SpawnWithStamp("Stickman", {x, 0.02f});
    for (eng::GameObject* r : Quillmoor::RoomRoots(scene())) r->setActive(false);
    Quillmoor::UserAction::Finished();
    frames(1);
    const std::size_t roomBytes = RoomHistory::MemoryInUse();
    const std::size_t stickmen = named("Stickman(Clone)").size();
    scene().destroy(Quillmoor::RoomRoots(scene()).front());
    Quillmoor::UserAction::Finished();
    frames(2);
    EXPECT_LT(RoomHistory::MemoryInUse() - roomBytes, roomBytes / 40)
        << "the three left are not copied";
    press("Ctrl+Z");
    EXPECT_EQ(named("Stickman(Clone)").size(), stickmen);
}

}  // namespace
