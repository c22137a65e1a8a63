#include "tools/spawning/spawn_panel.h"

#include "core/history/user_action.h"
#include "core/input/input.h"
#include "core/services/spawning.h"
#include "engine/scene/fields.h"
#include "engine/templates/templates.h"
#include "engine/ui/actions.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/text.h"
#include "engine/util/log.h"

namespace Quillmoor {
namespace {

void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (eng::GameObject* o = object.get()) o->setActive(active);
}

// "Vehicles/Wheel" names "Wheel".
std::string templateName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

QM_COMPONENT_TYPE(SpawnPanel, eng::ExecutionOrder::Default,
                  f("_previewsPanel", &SpawnPanel::_previewsPanel);
                  f("_toggleText", &SpawnPanel::_toggleText);
                  f("_tapToPlaceMessage", &SpawnPanel::_tapToPlaceMessage);
                  f("_wheelTipMessage", &SpawnPanel::_wheelTipMessage);
                  f("_selectedTemplate", &SpawnPanel::_selectedTemplate);
                  f("_isToggle", &SpawnPanel::_isToggle));

QM_UI_ACTIONS(SpawnPanel, {"Select", &SpawnPanel::Select},
              {"SwitchToggle", &SpawnPanel::SwitchToggle});

bool SpawnPanel::IsWheel(const std::string& templatePath) {
    return templateName(templatePath).find("Wheel") != std::string::npos;
}

void SpawnPanel::Select(const std::string& templatePath) {
    hideHints();
    _selectedTemplate.path = templatePath;
    if (IsWheel(templatePath)) {
        if (!_wheelTipMessageShown) setActive(_wheelTipMessage, true);
    } else if (!_tapToPlaceMessageShown) {
        setActive(_tapToPlaceMessage, true);
    }
}

void SpawnPanel::SwitchToggle() {
    _isToggle = !_isToggle;
    showToggleLabel();
    if (!_isToggle) _selectedTemplate = {};
}

void SpawnPanel::showToggleLabel() {
    eng::ui::Text* label = _toggleText.get();
    auto* localized = label ? label->getComponent<eng::ui::LocalizedText>() : nullptr;
    if (!localized) return;
    localized->key = _isToggle ? kModeManyKey : kModeOneKey;
    localized->refresh();
}

void SpawnPanel::hideHints() {
    setActive(_tapToPlaceMessage, false);
    setActive(_wheelTipMessage, false);
}

void SpawnPanel::onFirstFrame() {
    showToggleLabel();
}

void SpawnPanel::onEnabled() {
    setActive(_previewsPanel, true);
}

// The wheel hint goes too: it would otherwise stay over the room with
// nothing chosen.
void SpawnPanel::onDisabled() {
    _selectedTemplate = {};
    setActive(_previewsPanel, false);
    hideHints();
}

void SpawnPanel::onUpdate() {
    if (_selectedTemplate.empty() || Input::IsInputOverUI || !Input::Down) return;
    place();
}

void SpawnPanel::place() {
    const std::string path = _selectedTemplate.path;
    bool placed = false;
    if (eng::Templates::exists(path)) {
        try {
            SpawnWithStamp(path, Input::WorldPosition().xy());
            placed = true;
            UserAction::Finished();
        } catch (const std::exception& e) {
            eng::logWarning("cannot place \"" + path + "\": " + e.what());
        }
    }
    // A template that went away counts as none chosen.
    if (!placed) {
        _selectedTemplate = {};
        hideHints();
        return;
    }
    if (IsWheel(path))
        _wheelTipMessageShown = true;
    else
        _tapToPlaceMessageShown = true;
    hideHints();
    if (!_isToggle) _selectedTemplate = {};
}

}  // namespace Quillmoor
