#pragma once
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"

namespace eng {
class GameObject;
namespace ui {
class Text;
}
}  // namespace eng

namespace Quillmoor {

// The catalogue: the user picks a template from the previews and taps the
// room to place a copy of it, once (one mode) or on every tap (many mode).
class SpawnPanel : public eng::Component {
    QM_COMPONENT(SpawnPanel)
  public:
    static constexpr const char* kModeOneKey = "Spawn.ModeOne";
    static constexpr const char* kModeManyKey = "Spawn.ModeMany";

    // The hints were dismissed once in this run; a restart of the scene keeps that.
    static inline bool _tapToPlaceMessageShown = false;
    static inline bool _wheelTipMessageShown = false;
    // Both hints to be shown again, as in a new run.
    static void ResetStatics() { _tapToPlaceMessageShown = _wheelTipMessageShown = false; }

    eng::Ref<eng::GameObject> _previewsPanel;
    // The one/many label, with a localised text beside it.
    eng::Ref<eng::ui::Text> _toggleText;
    eng::Ref<eng::GameObject> _tapToPlaceMessage;
    eng::Ref<eng::GameObject> _wheelTipMessage;
    eng::TemplateRef _selectedTemplate;
    bool _isToggle = false;

    // Bound to every preview, each passing its template's resource path.
    void Select(const std::string& templatePath);
    // Bound to the one/many button.
    void SwitchToggle();

    void onEnabled() override;
    void onDisabled() override;
    void onFirstFrame() override;
    void onUpdate() override;

    static bool IsWheel(const std::string& templatePath);

  private:
    void showToggleLabel();
    void hideHints();
    void place();
};

}  // namespace Quillmoor
