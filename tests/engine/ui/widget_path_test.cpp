#include <gtest/gtest.h>

#include "engine/ui/widget_path.h"
#include "tests/engine/ui/ui_scene.h"

namespace {

using eng::ui::findWidget;

// Two panels with a "Gravity" control each; the options panel is found by
// its component, the tool bar by its name.
constexpr const char* kTree = R"({"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "ToolBar", "children": [
      {"name": "Column", "children": [
        {"name": "OptionsPanel", "components": [{"type": "Button"}]}]}]},
    {"name": "Hidden Panel", "active": false, "children": [
      {"name": "Gravity", "components": [{"type": "Slider"}]}]},
    {"name": "Options Panel", "components": [{"type": "Group"}], "children": [
      {"name": "Content", "children": [
        {"name": "Gravity Row", "children": [
          {"name": "Label", "components": [{"type": "Text"}]},
          {"name": "Gravity", "components": [{"type": "Slider"}]}]}]}]}]})";

TEST(WidgetPathTest, FindsActiveWidgetsByTheirNameAndAncestorsInOrder) {
    test::UiScene ui;
    eng::GameObject* canvas = ui.build(kTree);
    auto at = [&](const char* path) { return &canvas->transform().find(path)->gameObject(); };
    eng::GameObject* shown = at("Options Panel/Content/Gravity Row/Gravity");
    struct Case {
        const char* path;
        eng::GameObject* expected;
    };
    const Case cases[] = {
        {"Gravity", shown},        // the hidden panel's slider does not count
        {"Group/Gravity", shown},  // an ancestor by one of its components
        {"Options Panel/Gravity Row/Gravity", shown},
        {"Canvas/Options Panel/Content/Gravity", shown},
        {"ToolBar/OptionsPanel", at("ToolBar/Column/OptionsPanel")},
        {"/ToolBar//OptionsPanel/", at("ToolBar/Column/OptionsPanel")},
        {"Gravity Row/Label", at("Options Panel/Content/Gravity Row/Label")},
        {"Content/Options Panel/Gravity", nullptr},  // ancestors out of order
        {"Hidden Panel/Gravity", nullptr},
        {"ToolBar/Column", nullptr},  // not a widget
        {"", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(findWidget(ui.scene, c.path), c.expected) << c.path;
    at("Options Panel")->setActive(false);
    at("Hidden Panel")->setActive(true);
    EXPECT_EQ(findWidget(ui.scene, "Gravity"), at("Hidden Panel/Gravity"));
}

}  // namespace
