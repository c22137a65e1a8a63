#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/widget_path.h"
#include "tests/engine/ui/ui_scene.h"
#include "tools/toolbar/tool_group_panel.h"

namespace {

using Quillmoor::AffectPanel;

// A group with two tool buttons in its scrolling list; the tools themselves
// wait switched off elsewhere in the scene.
struct ToolGroupTest : ::testing::Test {
    test::UiScene ui;
    eng::GameObject* hammer = nullptr;
    eng::GameObject* saw = nullptr;
    AffectPanel* group = nullptr;

    void SetUp() override {
        eng::GameObject* tools = ui.scene.createObject("Tools");
        hammer = ui.scene.createObject("Hammer", &tools->transform());
        saw = ui.scene.createObject("Saw", &tools->transform());
        hammer->setActive(false);
        saw->setActive(false);
        eng::GameObject* canvas = ui.build(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
          "children": [{"name": "Group", "components": [{"type": "RectTransform"},
              {"type": "AffectPanel", "fields": {"_previewsPanel": "List"}}],
            "children": [{"name": "List", "components": [{"type": "RectTransform"},
                {"type": "ScrollView", "fields": {"content": "Content"}}],
              "children": [{"name": "Content", "components": [
                  {"type": "RectTransform", "fields": {"anchorMax": [1, 0], "pivot": [0.5, 0]}},
                  {"type": "LayoutGroup", "fields": {"fitContent": true}}],
                "children": [)" + toolButton("HammerPanel", "/Tools/Hammer") +
                                           "," + toolButton("SawPanel", "/Tools/Saw") + "]}]}]}]}");
        group = canvas->transform().find("Group")->gameObject().getComponent<AffectPanel>();
    }
    static std::string toolButton(const char* name, const char* tool) {
        return std::string(R"({"name": ")") + name + R"(", "components": [
            {"type": "RectTransform", "fields": {"size": [0, 100]}},
            {"type": "Image", "fields": {"color": [1, 1, 1, 0.05]}},
            {"type": "Button", "fields": {"onClick": [{"target": "/Canvas/Group",
                "call": "AffectPanel.SwitchTool", "object": ")" +
               tool + R"("}]}}]})";
    }
    void tap(const char* button) {
        eng::GameObject* w = eng::ui::findWidget(ui.scene, std::string("AffectPanel/") + button);
        ASSERT_TRUE(w && eng::ui::EventSystem::click(*w)) << button;
    }
    bool highlighted(const char* button) {
        eng::GameObject* w = eng::ui::findWidget(ui.scene, std::string("AffectPanel/") + button);
        return AffectPanel::SameColor(w->getComponent<eng::ui::Image>()->color,
                                      group->_enabledColor);
    }
};

TEST_F(ToolGroupTest, TappingAToolOverAndOverTurnsItOnOffAndOnWithItsHighlight) {
    for (bool on : {true, false, true}) {
        tap("HammerPanel");
        EXPECT_EQ(hammer->activeSelf(), on);
        EXPECT_EQ(highlighted("HammerPanel"), on);
    }
}

TEST_F(ToolGroupTest, AnotherToolTakesOverTheToolAndTheHighlight) {
    tap("HammerPanel");
    tap("SawPanel");
    EXPECT_FALSE(hammer->activeSelf());
    EXPECT_TRUE(saw->activeSelf());
    EXPECT_FALSE(highlighted("HammerPanel"));
    EXPECT_TRUE(highlighted("SawPanel"));
}

TEST_F(ToolGroupTest, ClosingTheGroupSwitchesItsToolOffAndReopeningLeavesItOff) {
    tap("HammerPanel");
    group->gameObject().setActive(false);
    EXPECT_FALSE(hammer->activeSelf());
    group->gameObject().setActive(true);
    EXPECT_FALSE(hammer->activeSelf());
    EXPECT_FALSE(highlighted("HammerPanel"));
    tap("HammerPanel");
    EXPECT_TRUE(hammer->activeSelf()) << "the remembered tool flips on";
    EXPECT_TRUE(highlighted("HammerPanel"));
}

TEST_F(ToolGroupTest, CallsFromElsewhereSwitchToolsWithoutTouchingTheHighlight) {
    ui.events->setSelectedObject(nullptr);
    group->SwitchTool(hammer);
    EXPECT_TRUE(hammer->activeSelf());
    EXPECT_FALSE(highlighted("HammerPanel"));
    // A destroyed tool counts as none chosen.
    ui.scene.destroy(hammer);
    ui.scene.frame(test::UiScene::kFrame);
    group->SwitchTool(saw);
    EXPECT_TRUE(saw->activeSelf());
    EXPECT_EQ(group->_selectedTool.get(), saw);
}

}  // namespace
