#include <gtest/gtest.h>

#include <set>

#include "app/game_statics.h"
#include "core/options/options_panel.h"
#include "core/settings/settings.h"
#include "engine/physics/physics.h"
#include "engine/platform/localization.h"
#include "engine/platform/preferences.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_automation.h"
#include "engine/ui/widget_path.h"
#include "tests/engine/ui/ui_scene.h"
#include "tests/support/run_binary.h"

namespace {

using Quillmoor::OptionsPanel;
using Quillmoor::Settings;

// The real options screen under a canvas, with the settings object that
// starts it, over a fresh preferences file.
struct OptionsPanelTest : ::testing::Test {
    test::TempDir dir;
    test::UiScene ui;
    eng::Preferences& prefs = eng::Preferences::instance();
    OptionsPanel* panel = nullptr;

    void SetUp() override {
        qm::resetGameStatics();
        eng::Localization::setCurrentLanguage("English");
        prefs.open(dir.file("preferences.json"));
        prefs.setString("Language", "English");
    }
    void TearDown() override {
        ui.scene.clear();
        qm::resetGameStatics();
        eng::Localization::setCurrentLanguage("English");
    }
    // Builds the screen as the main scene does: closed, started by Settings.
    void start() {
        eng::GameObject* canvas = ui.build(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
            "children": [{"base": "UI/OptionsPanel", "name": "Options Panel", "active": false}]})");
        panel =
            canvas->transform().find("Options Panel")->gameObject().getComponent<OptionsPanel>();
        eng::GameObject* holder = ui.scene.createDormantObject("Settings");
        holder->addComponent<Settings>()->_optionsPanel = panel;
        ui.scene.activateTree(*holder);
        panel->gameObject().setActive(true);
    }
    std::string sliderText(const std::string& setting) {
        for (auto& g : panel->_slidersGroup)
            if (g.VariableName == setting) {
                auto texts = g.UIElement->transform()
                                 .parent()
                                 ->gameObject()
                                 .getComponentsInChildren<eng::ui::Text>();
                return texts.at(1)->text;
            }
        return "no slider for " + setting;
    }
    bool storesAnyOption() {
        for (auto& [name, setting] : Settings::All())
            if (prefs.hasKey(OptionsPanel::PreferenceKey(name))) return true;
        return false;
    }
};

TEST_F(OptionsPanelTest, FirstRunShowsEveryDefaultAndWritesNothingUntilClosed) {
    start();
    std::set<std::string> bound;
    ASSERT_FALSE(panel->_togglesGroup.empty());
    ASSERT_FALSE(panel->_slidersGroup.empty());
    for (auto& g : panel->_togglesGroup) {
        bound.insert(g.VariableName);
        EXPECT_EQ(g.UIElement->isOn(), Settings::GetVariableByName(g.VariableName).on())
            << g.VariableName;
    }
    for (auto& g : panel->_slidersGroup) {
        bound.insert(g.VariableName);
        EXPECT_EQ(g.UIElement->value(), Settings::GetVariableByName(g.VariableName).DefaultValue())
            << g.VariableName << " lies outside its slider's range";
    }
    EXPECT_EQ(bound.size(), Settings::All().size()) << "every setting has a control";
    EXPECT_FALSE(storesAnyOption());
    EXPECT_FALSE(std::filesystem::exists(dir.file("preferences.json")));

    eng::ui::setWidget(ui.scene, "OptionsPanel/Violence", false);
    EXPECT_EQ(Settings::Violence.Value, 0);
    EXPECT_FALSE(storesAnyOption());
    panel->gameObject().setActive(false);  // closing the screen saves
    prefs.open(dir.file("preferences.json"));
    EXPECT_EQ(prefs.getFloat("Options Panel Violence", -1), 0);
    EXPECT_EQ(prefs.getFloat("Options Panel Gravity", 0), -10);
}

TEST_F(OptionsPanelTest, AStoredFractionShowsTheSwitchOnAndStaysUntilTouched) {
    prefs.setFloat("Options Panel CameraShake", 0.3f);
    start();
    auto* sw =
        eng::ui::findWidget(ui.scene, "OptionsPanel/CameraShake")->getComponent<eng::ui::Switch>();
    EXPECT_TRUE(sw->isOn());
    EXPECT_FLOAT_EQ(Settings::CameraShake.Value, 0.3f);
    eng::ui::clickWidget(ui.scene, "OptionsPanel/CameraShake");
    eng::ui::clickWidget(ui.scene, "OptionsPanel/CameraShake");
    EXPECT_EQ(Settings::CameraShake.Value, 1);
}

TEST_F(OptionsPanelTest, SliderTextsShowVolumesAsFractionsAndOtherNumbersByKind) {
    start();
    struct Case {
        const char* setting;
        float value;
        const char* shown;
    };
    const Case cases[] = {
        {"SoundsVolume", -80, "0.00"},    {"SoundsVolume", 0, "0.80"},
        {"AmbientVolume", 20, "1.00"},    {"Gravity", -2.5f, "-2.50"},
        {"StainPerDropChance", 37, "37"}, {"GarbageRemovingDelay", 0, "0"},
    };
    for (const Case& c : cases) {
        eng::ui::setWidget(ui.scene, std::string("OptionsPanel/") + c.setting, c.value);
        EXPECT_EQ(sliderText(c.setting), c.shown) << c.setting << " " << c.value;
        EXPECT_EQ(Settings::GetVariableByName(c.setting).Value, c.value);
    }
}

TEST_F(OptionsPanelTest, ASliderChangesGravityInTheSameFrameThroughItsEvent) {
    start();
    ui.scene.frame(0.02f);
    eng::ui::setWidget(ui.scene, "OptionsPanel/Gravity", -5);
    EXPECT_EQ(eng::Physics::gravity().y, -5);
    Settings::SetVariableByName("Gravity", -7);  // by name alone: no event
    EXPECT_EQ(eng::Physics::gravity().y, -5);
}

TEST_F(OptionsPanelTest, ResetRestoresAndStoresEveryDefault) {
    start();
    eng::ui::setWidget(ui.scene, "OptionsPanel/Gravity", -3);
    eng::ui::setWidget(ui.scene, "OptionsPanel/Violence", false);
    eng::ui::clickWidget(ui.scene, "OptionsPanel/ResetToDefaults");
    EXPECT_EQ(Settings::Gravity.Value, -10);
    EXPECT_EQ(sliderText("Gravity"), "-10.00");
    EXPECT_TRUE(eng::ui::findWidget(ui.scene, "OptionsPanel/Violence")
                    ->getComponent<eng::ui::Switch>()
                    ->isOn());
    prefs.open(dir.file("preferences.json"));
    ASSERT_FALSE(Settings::All().empty());
    for (auto& [name, setting] : Settings::All())
        EXPECT_EQ(prefs.getFloat(OptionsPanel::PreferenceKey(name), 12345), setting->DefaultValue())
            << name;
}

TEST_F(OptionsPanelTest, TheInterfaceSizeSetsTheReferenceResolution) {
    prefs.setFloat("Options Panel UISizeMultiplier", 2);
    start();
    auto* canvas = panel->gameObject().getComponentInParent<eng::ui::Canvas>();
    EXPECT_EQ(canvas->referenceResolution, (eng::Vec2{3840, 2160}));
    eng::ui::setWidget(ui.scene, "OptionsPanel/UISizeMultiplier", 0.5);
    EXPECT_EQ(canvas->referenceResolution, (eng::Vec2{960, 540}));
}

TEST_F(OptionsPanelTest, TheLanguageDropDownSwitchesAndStoresTheLanguage) {
    start();
    EXPECT_EQ(panel->_languageDropdown->selectedText(), "English");
    eng::ui::setWidget(ui.scene, "OptionsPanel/Language", "Russian");
    EXPECT_EQ(eng::Localization::currentLanguage(), "Russian");
    EXPECT_EQ(prefs.getString("Language"), "Russian");
    auto* label = eng::ui::findWidget(ui.scene, "Gravity Row/Label")->getComponent<eng::ui::Text>();
    EXPECT_EQ(label->text, "Гравитация");
}

}  // namespace
