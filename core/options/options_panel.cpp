#include "core/options/options_panel.h"

#include <algorithm>

#include "core/options/number_text.h"
#include "core/options/setting_range.h"
#include "core/settings/settings.h"
#include "engine/platform/localization.h"
#include "engine/platform/platform.h"
#include "engine/platform/preferences.h"
#include "engine/scene/fields.h"
#include "engine/ui/actions.h"
#include "engine/ui/text.h"

namespace eng {

// {"UIElement": "Content/Gravity Row/Gravity", "VariableName": "Gravity"}
template <class Control>
struct FieldCodec<Quillmoor::OptionsPanel::Group<Control>> {
    using Group = Quillmoor::OptionsPanel::Group<Control>;
    static json save(const Group& g, const FieldWriteContext& ctx) {
        return {{"UIElement", FieldCodec<Ref<Control>>::save(g.UIElement, ctx)},
                {"VariableName", g.VariableName}};
    }
    static void load(Group& g, const json& j, const FieldReadContext& ctx) {
        if (!j.is_object() || !j.contains("UIElement") || !j.contains("VariableName"))
            detail::fieldTypeError("{\"UIElement\": path, \"VariableName\": setting}", j);
        FieldCodec<std::string>::load(g.VariableName, j["VariableName"], ctx);
        if (!Quillmoor::Settings::HasVariable(g.VariableName))
            throw FieldError("no setting named \"" + g.VariableName + "\"");
        FieldCodec<Ref<Control>>::load(g.UIElement, j["UIElement"], ctx);
    }
};

}  // namespace eng

namespace Quillmoor {

void OptionsPanel::Initialize() {
    BindControls();
    if (auto* d = _languageDropdown.get(); d && d->options.empty())
        d->options = eng::Localization::languages();
    Load();
}

void OptionsPanel::BindControls() {
    for (const ToggleGroup& g : _togglesGroup) {
        if (!g.UIElement) continue;
        g.UIElement->onValueChanged.remove(this);
        g.UIElement->onValueChanged.add(this, [name = g.VariableName](bool on) {
            Settings::SetVariableByName(name, on ? 1.0f : 0.0f);
            OnSomeToggleChanged.raise();
        });
    }
    for (std::size_t i = 0; i < _slidersGroup.size(); ++i) {
        const SliderGroup& g = _slidersGroup[i];
        if (!g.UIElement) continue;
        g.UIElement->onValueChanged.remove(this);
        g.UIElement->onValueChanged.add(this, [this, i](float v) {
            Settings::SetVariableByName(_slidersGroup[i].VariableName, v);
            OnSomeSliderChanged.raise();
            UpdateSliderText(_slidersGroup[i]);
        });
    }
}

float OptionsPanel::StoredOrDefault(const std::string& name, float lowest, float highest) {
    float fallback = Settings::GetVariableByName(name).DefaultValue();
    float stored = eng::Preferences::instance().getFloat(PreferenceKey(name), fallback);
    return HeldToRange(name, stored, fallback, lowest, highest);
}

void OptionsPanel::LoadLanguage() {
    const auto& languages = eng::Localization::languages();
    std::string language = eng::Platform::systemLanguageName();
    if (std::find(languages.begin(), languages.end(), language) == languages.end())
        language = "English";
    language = eng::Preferences::instance().getString("Language", language);
    if (auto* d = _languageDropdown.get()) d->setValue(d->indexOf(language));
}

void OptionsPanel::Load() {
    LoadLanguage();
    // Putting a value into a control raises its handler when the value
    // differs; the stored value then goes into the setting as found, so a
    // stored 0.3 shows the switch on and stays 0.3.
    for (const ToggleGroup& g : _togglesGroup) {
        float v = StoredOrDefault(g.VariableName, 0, 1);
        if (g.UIElement) g.UIElement->setIsOn(v > 0);
        Settings::SetVariableByName(g.VariableName, v);
    }
    for (const SliderGroup& g : _slidersGroup) {
        const eng::ui::Slider* s = g.UIElement.get();
        float v = s ? StoredOrDefault(g.VariableName, std::min(s->minValue, s->maxValue),
                                      std::max(s->minValue, s->maxValue))
                    : StoredOrDefault(g.VariableName, -eng::kInfinity, eng::kInfinity);
        if (g.UIElement) g.UIElement->setValue(v);
        UpdateSliderText(g);
        Settings::SetVariableByName(g.VariableName, v);
    }
    ScaleUI();
}

void OptionsPanel::Save() {
    auto& prefs = eng::Preferences::instance();
    for (const ToggleGroup& g : _togglesGroup)
        prefs.setFloat(PreferenceKey(g.VariableName), Settings::GetVariableByName(g.VariableName));
    for (const SliderGroup& g : _slidersGroup)
        prefs.setFloat(PreferenceKey(g.VariableName), Settings::GetVariableByName(g.VariableName));
    prefs.save();
}

void OptionsPanel::ResetToDefaults() {
    Settings::RestoreAllDefaults();
    Save();
    Load();
}

void OptionsPanel::UpdateSliderText(const SliderGroup& g) {
    eng::ui::Slider* slider = g.UIElement.get();
    eng::Transform* parent = slider ? slider->transform().parent() : nullptr;
    if (!parent) return;
    auto texts = parent->gameObject().getComponentsInChildren<eng::ui::Text>(true);
    if (texts.size() < 2) return;
    float v = slider->value();
    if (g.VariableName.find("Volume") != std::string::npos)
        texts[1]->text = FormatNumber((v + 80) / 100, 2);
    else
        texts[1]->text = FormatNumber(v, slider->wholeNumbers ? 0 : 2);
}

void OptionsPanel::SetLanguage() {
    auto* d = _languageDropdown.get();
    if (!d || d->value() < 0) return;
    eng::Localization::setCurrentLanguage(d->selectedText());
    eng::Preferences::instance().setString("Language", d->selectedText());
}

void OptionsPanel::ScaleUI() {
    eng::ui::Canvas* canvas = _canvasScaler.get();
    if (!canvas) canvas = gameObject().getComponentInParent<eng::ui::Canvas>();
    if (!canvas) return;
    float m = Settings::UISizeMultiplier;
    canvas->referenceResolution = {1920 * m, 1080 * m};
}

void OptionsPanel::ScrollToBottom() {
    if (auto* s = _scrollRect.get()) s->setVerticalPosition(0);
}

void OptionsPanel::OpenPrivacyPolicy() {
    if (_privacyPolicyUrl.empty()) return;
    eng::Platform::openUrl(_privacyPolicyUrl);
}

void OptionsPanel::onEnabled() {
    // Advertising never asks for privacy management here.
    if (auto* b = PrivacyManagementButton.get()) b->setActive(false);
}

void OptionsPanel::onDisabled() {
    Save();
}

void OptionsPanel::onDestroyed() {
    for (const ToggleGroup& g : _togglesGroup)
        if (g.UIElement) g.UIElement->onValueChanged.remove(this);
    for (const SliderGroup& g : _slidersGroup)
        if (g.UIElement) g.UIElement->onValueChanged.remove(this);
}

QM_COMPONENT_TYPE(OptionsPanel, eng::ExecutionOrder::Default,
                  f("_scrollRect", &OptionsPanel::_scrollRect);
                  f("_canvasScaler", &OptionsPanel::_canvasScaler);
                  f("_languageDropdown", &OptionsPanel::_languageDropdown);
                  f("_togglesGroup", &OptionsPanel::_togglesGroup);
                  f("_slidersGroup", &OptionsPanel::_slidersGroup);
                  f("PrivacyManagementButton", &OptionsPanel::PrivacyManagementButton);
                  f("_privacyPolicyUrl", &OptionsPanel::_privacyPolicyUrl));

QM_UI_ACTIONS(OptionsPanel, {"ResetToDefaults", &OptionsPanel::ResetToDefaults},
              {"SetLanguage", &OptionsPanel::SetLanguage}, {"ScaleUI", &OptionsPanel::ScaleUI},
              {"ScrollToBottom", &OptionsPanel::ScrollToBottom},
              {"OpenPrivacyPolicy", &OptionsPanel::OpenPrivacyPolicy});

}  // namespace Quillmoor
