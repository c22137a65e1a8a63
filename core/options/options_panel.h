#pragma once
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/switch.h"

namespace Quillmoor {

// The options screen: binds its switches and sliders to settings by name,
// loads the stored values into the settings at start-up, writes a setting as
// soon as its control changes, keeps everything in the preferences store under
// "Options Panel " + the setting's name, and chooses the language and the
// size of the whole interface.
class OptionsPanel : public eng::Component {
    QM_COMPONENT(OptionsPanel)
  public:
    // One control and the name of the setting it is bound to.
    template <class Control>
    struct Group {
        eng::Ref<Control> UIElement;
        std::string VariableName;
    };
    using ToggleGroup = Group<eng::ui::Switch>;
    using SliderGroup = Group<eng::ui::Slider>;

    static inline eng::Event OnSomeToggleChanged;
    static inline eng::Event OnSomeSliderChanged;

    eng::Ref<eng::ui::ScrollView> _scrollRect;
    eng::Ref<eng::ui::Canvas> _canvasScaler;
    eng::Ref<eng::ui::Dropdown> _languageDropdown;
    std::vector<ToggleGroup> _togglesGroup;
    std::vector<SliderGroup> _slidersGroup;
    eng::Ref<eng::GameObject> PrivacyManagementButton;
    std::string _privacyPolicyUrl;

    static std::string PreferenceKey(const std::string& settingName) {
        return "Options Panel " + settingName;
    }

    void Initialize();
    void Load();
    void Save();
    void ResetToDefaults();
    void UpdateSliderText(const SliderGroup& group);
    void SetLanguage();
    void ScaleUI();
    void ScrollToBottom();
    void OpenPrivacyPolicy();

    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;

  private:
    void BindControls();
    void LoadLanguage();
    // The stored value, or the default, held to what the control allows.
    static float StoredOrDefault(const std::string& settingName, float lowest, float highest);
};

}  // namespace Quillmoor
