#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_frame.h"
#include "tests/engine/ui/ui_scene.h"

namespace {

using namespace eng::ui;
using eng::Vec2;

// A panel at the top-left holding two buttons stacked by a layout group,
// and a full-screen backdrop behind it.
constexpr const char* kPanel = R"({"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Backdrop", "components": [{"type": "Image"}]},
    {"name": "Panel", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "position": [100, 50], "size": [400, 0]}},
       {"type": "Group"},
       {"type": "LayoutGroup", "fields": {"paddingTop": 10, "paddingLeft": 20,
        "paddingRight": 20, "spacing": 5, "fitContent": true}},
       {"type": "Image"}],
     "children": [
       {"name": "A", "components": [{"type": "RectTransform", "fields": {"size": [0, 60]}},
                                    {"type": "Button"}, {"type": "Image"}],
        "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
       {"name": "B", "components": [{"type": "RectTransform", "fields": {"size": [0, 40]}},
                                    {"type": "Button"}, {"type": "Image"}]}]}]})";

struct LayoutAndHitsTest : ::testing::Test {
    test::UiScene ui;
    eng::GameObject* canvas = ui.build(kPanel);
    eng::GameObject& child(const std::string& path) {
        return canvas->transform().find(path)->gameObject();
    }
    ScreenRect rectOf(const std::string& path) {
        UiFrame frame = UiFrame::build();
        const Element* e = frame.find(child(path));
        return e ? e->rect : ScreenRect{};
    }
    std::string hitName(Vec2 p) {
        UiFrame frame = UiFrame::build();
        const Element* e = frame.hit(p);
        return e ? e->object->name : "";
    }
};

TEST_F(LayoutAndHitsTest, LayoutGroupsStackChildrenAndFitTheirContent) {
    EXPECT_EQ(rectOf("Panel"), (ScreenRect{100, 50, 400, 10 + 60 + 5 + 40}));
    EXPECT_EQ(rectOf("Panel/A"), (ScreenRect{120, 60, 360, 60}));
    EXPECT_EQ(rectOf("Panel/B"), (ScreenRect{120, 125, 360, 40}));
    EXPECT_EQ(rectOf("Panel/A/Label"), rectOf("Panel/A"));  // no rect transform: fills
    child("Panel/A").setActive(false);
    EXPECT_EQ(rectOf("Panel/B"), (ScreenRect{120, 60, 360, 40}));
}

TEST_F(LayoutAndHitsTest, ScreenSizeMatchingScalesTheReferenceResolution) {
    struct Case {
        Vec2 screen, reference;
        float match, scale;
    };
    const Case cases[] = {
        {{1920, 1080}, {3840, 2160}, 0.5f, 0.5f},  // a doubled reference halves everything
        {{960, 1080}, {1920, 1080}, 0, 0.5f},      // matching the width
        {{960, 1080}, {1920, 1080}, 1, 1},         // matching the height
        {{960, 1080}, {1920, 1080}, 0.5f, 0.70710678f},
    };
    auto* c = canvas->getComponent<Canvas>();
    for (const Case& k : cases) {
        Screen::setSize(k.screen);
        c->referenceResolution = k.reference;
        c->matchWidthOrHeight = k.match;
        EXPECT_NEAR(c->scaleFactor(), k.scale, 1e-5f);
    }
    Screen::setSize({1920, 1080});
    c->referenceResolution = {3840, 2160};
    EXPECT_EQ(rectOf("Panel/A"), (ScreenRect{60, 30, 180, 30}));
}

TEST_F(LayoutAndHitsTest, TheFrontmostTargetTakesThePointerUnlessAGroupLetsItThrough) {
    EXPECT_EQ(hitName({200, 80}), "A");  // the label lets the pointer through to its button
    EXPECT_EQ(hitName({110, 55}), "Panel");
    EXPECT_EQ(hitName({1000, 800}), "Backdrop");
    auto* group = child("Panel").getComponent<Group>();
    group->alpha = 0;  // invisible still blocks
    EXPECT_EQ(hitName({200, 80}), "A");
    group->blocksPointer = false;
    EXPECT_EQ(hitName({200, 80}), "Backdrop");
    child("Backdrop").getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(hitName({200, 80}), "");
    ui.pointer({200, 80}, true, 7);  // the first finger down is finger 0
    EXPECT_FALSE(ui.events->isPointerOverUI(0));
    group->blocksPointer = true;
    ui.pointer({200, 85}, true, 7);
    EXPECT_TRUE(ui.events->isPointerOverUI(0));
    EXPECT_FALSE(ui.events->isPointerOverUI());  // the mouse is elsewhere
}

TEST_F(LayoutAndHitsTest, AGroupThatIsNotInteractableStillBlocksButIgnoresPresses) {
    int clicks = 0;
    child("Panel/A").getComponent<Button>()->onClick.add(this, [&] { ++clicks; });
    child("Panel").getComponent<Group>()->interactable = false;
    ui.tap({200, 80});
    EXPECT_TRUE(ui.events->isPointerOverUI());
    EXPECT_EQ(clicks, 0);
    child("Panel").getComponent<Group>()->interactable = true;
    ui.tap({200, 80});
    EXPECT_EQ(clicks, 1);
}

TEST_F(LayoutAndHitsTest, AClickNeedsThePressToEndOnTheSameWidget) {
    int a = 0, b = 0;
    child("Panel/A").getComponent<Button>()->onClick.add(this, [&] { ++a; });
    child("Panel/B").getComponent<Button>()->onClick.add(this, [&] { ++b; });
    ui.pointer({200, 80}, true);
    ui.pointer({200, 140}, false);  // let go over B
    EXPECT_EQ(a + b, 0);
    // Two fingers at once each click their own button.
    ui.push({200, 80}, true, 10);
    ui.push({200, 140}, true, 11);
    ui.scene.frame(ui.kFrame);
    ui.push({200, 80}, false, 10);
    ui.push({200, 140}, false, 11);
    ui.scene.frame(ui.kFrame);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

// A scroll view 200 pixels tall over a list of ten rows of 50, each a
// button; and a slider in the last row.
constexpr const char* kList = R"({"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [{"name": "View", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
       "pivot": [0, 0], "size": [300, 200]}},
      {"type": "ScrollView", "fields": {"content": "Content"}}],
    "children": [{"name": "Content", "components": [
      {"type": "RectTransform", "fields": {"anchorMax": [1, 0], "pivot": [0.5, 0]}},
      {"type": "LayoutGroup", "fields": {"fitContent": true}}],
      "children": [
        {"name": "R0", "components": [{"type": "RectTransform", "fields": {"size": [0, 50]}}, {"type": "Button"}]},
        {"name": "R1", "components": [{"type": "RectTransform", "fields": {"size": [0, 50]}}, {"type": "Button"}]},
        {"name": "R2", "components": [{"type": "RectTransform", "fields": {"size": [0, 50]}}, {"type": "Button"}]},
        {"name": "R3", "components": [{"type": "RectTransform", "fields": {"size": [0, 50]}}, {"type": "Button"}]},
        {"name": "R4", "components": [{"type": "RectTransform", "fields": {"size": [0, 50]}}, {"type": "Button"}]},
        {"name": "R5", "components": [{"type": "RectTransform", "fields": {"size": [0, 50]}}, {"type": "Button"}]},
        {"name": "R6", "components": [{"type": "RectTransform", "fields": {"size": [0, 50]}}, {"type": "Button"}]},
        {"name": "R7", "components": [{"type": "RectTransform", "fields": {"size": [0, 50]}}, {"type": "Button"}]},
        {"name": "R8", "components": [{"type": "RectTransform", "fields": {"size": [0, 50]}}, {"type": "Button"}]},
        {"name": "S", "components": [{"type": "RectTransform", "fields": {"size": [0, 50]}},
                                     {"type": "Slider", "fields": {"maxValue": 100}}]}]}]}]})";

TEST(ScrollViewTest, ClipsItsContentAndScrollsByDragWithoutClicking) {
    test::UiScene list;
    auto* root = list.build(kList);
    auto& view = *root->transform().find("View")->gameObject().getComponent<ScrollView>();
    auto name = [&](Vec2 p) {
        UiFrame frame = UiFrame::build();
        const Element* e = frame.hit(p);
        return e ? e->object->name : std::string();
    };
    EXPECT_EQ(name({150, 25}), "R0");
    EXPECT_EQ(name({150, 225}), "");  // R4 lies outside the view
    int clicks = 0;
    root->transform()
        .find("View/Content/R2")
        ->gameObject()
        .getComponent<Button>()
        ->onClick.add(&clicks, [&] { ++clicks; });
    list.pointer({150, 125}, true);
    list.pointer({150, 75}, true);
    list.pointer({150, 25}, false);  // dragged up by 100 of the 300 it can go
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(view.verticalPosition(), 2.0f / 3, 1e-5f);
    EXPECT_EQ(name({150, 25}), "R2");
    view.setVerticalPosition(0);
    EXPECT_EQ(name({150, 175}), "S");

    // A sideways drag on the slider moves the slider, not the list.
    auto& slider = *root->transform().find("View/Content/S")->gameObject().getComponent<Slider>();
    float released = -1;
    slider.onRelease.add(&released, [&] { released = slider.value(); });
    list.pointer({100, 175}, true);
    list.pointer({150, 178}, true);  // the track runs from 25 to 275
    list.pointer({150, 178}, false);
    EXPECT_FLOAT_EQ(slider.value(), 50);
    EXPECT_FLOAT_EQ(released, 50);
    EXPECT_EQ(view.verticalPosition(), 0);
}

}  // namespace
