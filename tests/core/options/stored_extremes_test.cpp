#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "core/options/options_panel.h"
#include "core/settings/settings.h"
#include "engine/platform/localization.h"
#include "engine/platform/preferences.h"
#include "tests/engine/ui/ui_scene.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_binary.h"

namespace {

using json = nlohmann::json;
using Quillmoor::OptionsPanel;
using Quillmoor::Settings;

// One control of the options screen and the range it offers.
struct Control {
    std::string setting;
    float lowest, highest;
    eng::ui::Switch* toggle = nullptr;
    eng::ui::Slider* slider = nullptr;
};

// The real options screen, started by Settings over a preferences file
// written by hand, as a user (or a broken disk) may leave it.
struct StoredExtremesTest : ::testing::Test {
    test::TempDir dir;
    test::UiScene ui;
    eng::Preferences& prefs = eng::Preferences::instance();
    OptionsPanel* panel = nullptr;
    std::vector<Control> controls;

    void SetUp() override {
        Settings::RestoreAllDefaults();
        eng::Localization::setCurrentLanguage("English");
        store(json::object());
        eng::GameObject* canvas = ui.build(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
            "children": [{"base": "UI/OptionsPanel", "name": "Options Panel", "active": false}]})");
        panel =
            canvas->transform().find("Options Panel")->gameObject().getComponent<OptionsPanel>();
        for (auto& g : panel->_togglesGroup)
            controls.push_back({g.VariableName, 0, 1, g.UIElement.get()});
        for (auto& g : panel->_slidersGroup) {
            eng::ui::Slider* s = g.UIElement.get();
            controls.push_back({g.VariableName, s->minValue, s->maxValue, nullptr, s});
        }
    }
    void TearDown() override {
        ui.scene.clear();
        Settings::RestoreAllDefaults();
        eng::Localization::setCurrentLanguage("English");
    }
    void store(const json& entries) {
        std::ofstream(dir.file("preferences.json")) << entries.dump();
        prefs.open(dir.file("preferences.json"));
    }
    // As the main scene starts it.
    void start() {
        eng::GameObject* holder = ui.scene.createDormantObject("Settings");
        holder->addComponent<Settings>()->_optionsPanel = panel;
        ui.scene.activateTree(*holder);
    }
    // What the control shows for a setting's value.
    static void expectShown(const Control& c, float value) {
        if (c.toggle)
            EXPECT_EQ(c.toggle->isOn(), value > 0);
        else
            EXPECT_FLOAT_EQ(c.slider->value(), value);
    }
};

// Each case stores the same kind of value for every control at once.
struct Extreme {
    const char* name;
    std::function<double(const Control&)> stored;
    // What the setting holds then; given the control and the setting's default.
    std::function<float(const Control&, float)> held;
    bool warns;
};

TEST_F(StoredExtremesTest, EverySettingIsHeldToWhatItsControlAllowsWithOneWarningNamingIt) {
    auto span = [](const Control& c) { return c.highest - c.lowest; };
    auto lowest = [](const Control& c, float) { return c.lowest; };
    auto highest = [](const Control& c, float) { return c.highest; };
    auto byDefault = [](const Control&, float d) { return d; };
    const Extreme extremes[] = {
        {"at the lowest", [](const Control& c) { return c.lowest; }, lowest, false},
        {"at the highest", [](const Control& c) { return c.highest; }, highest, false},
        {"just below", [&](const Control& c) { return c.lowest - span(c) * 0.01; }, lowest, true},
        {"far above", [&](const Control& c) { return c.highest + span(c) * 100; }, highest, true},
        {"huge", [](const Control&) { return 1e30; }, highest, true},
        {"hugely negative", [](const Control&) { return -1e30; }, lowest, true},
        {"beyond float range", [](const Control&) { return 1e39; }, byDefault, true},
        {"beyond float range below", [](const Control&) { return -1e300; }, byDefault, true},
    };
    for (const Extreme& e : extremes) {
        SCOPED_TRACE(e.name);
        json entries = json::object();
        for (const Control& c : controls)
            entries[OptionsPanel::PreferenceKey(c.setting)] = {{"type", "float"},
                                                               {"value", e.stored(c)}};
        entries["Language"] = {{"type", "string"}, {"value", "Russian"}};
        Settings::RestoreAllDefaults();
        test::WarningCapture warnings;
        store(entries);
        start();
        for (const Control& c : controls) {
            SCOPED_TRACE(c.setting);
            float expected = e.held(c, Settings::GetVariableByName(c.setting).DefaultValue());
            EXPECT_FLOAT_EQ(Settings::GetVariableByName(c.setting).Value, expected);
            expectShown(c, expected);
            int told = warnings.mentioning("setting " + c.setting + ":") +
                       warnings.mentioning("\"" + OptionsPanel::PreferenceKey(c.setting) + "\"");
            EXPECT_EQ(told, e.warns ? 1 : 0) << warnings.all();
        }
        EXPECT_EQ(eng::Localization::currentLanguage(), "Russian") << "the rest still loads";
        EXPECT_EQ(warnings.lines.size(), e.warns ? controls.size() : 0u) << warnings.all();
        ui.scene.destroy(ui.scene.find("/Settings"));
        ui.scene.frame(test::UiScene::kFrame);
    }
}

TEST_F(StoredExtremesTest, AStoredValueOfTheWrongKindFallsBackToTheDefault) {
    store(json::parse(R"({"Options Panel Gravity": {"type": "string", "value": "-4"},
                          "Options Panel Violence": {"type": "int", "value": 0}})"));
    start();
    EXPECT_EQ(Settings::Gravity.Value, -10) << "not 0, as a missing float read once";
    EXPECT_EQ(Settings::Violence.Value, 0) << "a whole number is a number";
}

TEST_F(StoredExtremesTest, AStoredLanguageThatIsNotOfferedIsChosenAgainWithAWarning) {
    store(json::parse(R"({"Language": {"type": "string", "value": "Klingon"}})"));
    test::WarningCapture warnings;
    start();
    EXPECT_EQ(warnings.mentioning("Klingon"), 1) << warnings.all();
    const auto& offered = eng::Localization::languages();
    EXPECT_NE(std::find(offered.begin(), offered.end(), eng::Localization::currentLanguage()),
              offered.end());
    EXPECT_EQ(prefs.getString("Language"), eng::Localization::currentLanguage());
    EXPECT_EQ(panel->_languageDropdown->selectedText(), eng::Localization::currentLanguage());
}

}  // namespace
