#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text_field.h"
#include "engine/ui/ui_frame.h"
#include "tests/engine/ui/ui_scene.h"

namespace {

using namespace eng::ui;

// A drop-down of three 50-pixel rows at the top-left, a text field beside it
// and a button below.
constexpr const char* kTree = R"({"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Pick", "components": [
       {"type": "RectTransform", "fields": {"anchorMax": [0, 0], "pivot": [0, 0],
        "position": [0, 0], "size": [200, 50]}},
       {"type": "Dropdown", "fields": {"options": ["a", "b", "c"], "value": 0}}]},
    {"name": "Name", "components": [
       {"type": "RectTransform", "fields": {"anchorMax": [0, 0], "pivot": [0, 0],
        "position": [300, 0], "size": [200, 50]}},
       {"type": "TextField"}]},
    {"name": "Below", "components": [
       {"type": "RectTransform", "fields": {"anchorMax": [0, 0], "pivot": [0, 0],
        "position": [0, 120], "size": [200, 50]}},
       {"type": "Button"}]}]})";

struct DropdownAndFocusTest : ::testing::Test {
    test::UiScene ui;
    eng::GameObject* root = ui.build(kTree);
    template <class T>
    T& widget(const char* name) {
        return *root->transform().find(name)->gameObject().getComponent<T>();
    }
};

TEST_F(DropdownAndFocusTest, AnOpenListCoversEverythingAndTakesTheNextTap) {
    auto& d = widget<Dropdown>("Pick");
    std::vector<int> chosen;
    d.onValueChanged.add(this, [&](int v) { chosen.push_back(v); });
    ui.tap({100, 25});
    ASSERT_TRUE(d.expanded());
    // The list lies over the button below; its third row is at 150..200.
    UiFrame frame = UiFrame::build();
    const Element* hit = frame.hit({100, 175});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->object, &d.gameObject());
    ui.tap({100, 175});
    EXPECT_FALSE(d.expanded());
    EXPECT_EQ(d.selectedText(), "c");

    ui.tap({100, 25});
    ui.tap({1500, 900});  // beside the list: closes it, chooses nothing
    EXPECT_FALSE(d.expanded());
    EXPECT_EQ(chosen, std::vector<int>{2});
}

TEST_F(DropdownAndFocusTest, ATextFieldEditsFromATapUntilAPressElsewhere) {
    auto& field = widget<TextField>("Name");
    std::string ended;
    field.onEndEdit.add(this, [&](const std::string& t) { ended = t; });
    ui.tap({400, 25});
    ASSERT_TRUE(field.editing());
    field.setText("Bob");
    ui.tap({400, 25});  // tapping it again keeps editing
    EXPECT_TRUE(field.editing());
    ui.tap({1500, 900});
    EXPECT_FALSE(field.editing());
    EXPECT_EQ(ended, "Bob");
}

TEST(WorldCanvasTest, AWorldCanvasSitsAtItsObjectThroughTheWorldView) {
    test::UiScene ui;
    auto* root = ui.build(R"({"name": "Sign", "position": [2, 1], "components": [
        {"type": "Canvas", "fields": {"space": "World", "size": [200, 100],
         "worldUnitsPerPixel": 0.01}}]})");
    Screen::setWorldView({0, 0}, 5);  // 108 pixels per unit on a 1080-pixel screen
    UiFrame frame = UiFrame::build();
    const Element* e = frame.find(*root);
    ASSERT_NE(e, nullptr);
    // Two units wide and one tall, centred on (2, 1): (960 + 216, 540 - 108).
    EXPECT_NEAR(e->rect.x, 1176 - 108, 1e-3);
    EXPECT_NEAR(e->rect.y, 432 - 54, 1e-3);
    EXPECT_NEAR(e->rect.width, 216, 1e-3);
    EXPECT_NEAR(e->scale, 1.08f, 1e-5);
}

}  // namespace
