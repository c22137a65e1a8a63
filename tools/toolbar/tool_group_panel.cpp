#include "tools/toolbar/tool_group_panel.h"

#include "engine/scene/fields.h"
#include "engine/ui/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(ToolGroupPanel, eng::ExecutionOrder::Default,
                  f("_previewsPanel", &ToolGroupPanel::_previewsPanel);
                  f("_selectedTool", &ToolGroupPanel::_selectedTool);
                  f("_clickedButtonImage", &ToolGroupPanel::_clickedButtonImage);
                  f("_enabledColor", &ToolGroupPanel::_enabledColor);
                  f("_disabledColor", &ToolGroupPanel::_disabledColor));
QM_COMPONENT_TYPE(AffectPanel, eng::ExecutionOrder::Default, f.base<ToolGroupPanel>());

QM_UI_ACTIONS(AffectPanel, {"SwitchTool", &AffectPanel::SwitchTool});

bool ToolGroupPanel::SameColor(eng::Color a, eng::Color b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

bool ToolGroupPanel::tearingDown() const {
    return gameObject().destroyRequested();
}

void ToolGroupPanel::onEnabled() {
    if (eng::GameObject* list = _previewsPanel.get()) list->setActive(true);
}

void ToolGroupPanel::onDisabled() {
    if (tearingDown()) return;
    if (eng::GameObject* tool = _selectedTool.get()) tool->setActive(false);
    if (eng::ui::Image* image = _clickedButtonImage.get()) image->color = _disabledColor;
}

void ToolGroupPanel::SwitchTool(eng::GameObject* otherTool) {
    highlightPressedButton();
    eng::GameObject* selected = _selectedTool.get();
    if (otherTool && otherTool == selected) {
        selected->setActive(!selected->activeSelf());
        return;
    }
    if (selected) selected->setActive(false);
    _selectedTool = otherTool;
    if (otherTool) otherTool->setActive(true);
}

// The image of the tool button the user just pressed in this group's list,
// or none when the call did not come from such a button.
eng::ui::Image* ToolGroupPanel::pressedToolButtonImage() const {
    eng::ui::EventSystem* events = eng::ui::EventSystem::current();
    eng::GameObject* pressed = events ? events->selectedObject() : nullptr;
    if (!pressed) return nullptr;
    bool inThisGroup = false;
    for (eng::Transform* t = &pressed->transform(); t && !inThisGroup; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (&c->type() == &type()) inThisGroup = true;
    if (!inThisGroup || !pressed->getComponentInParent<eng::ui::ScrollView>()) return nullptr;
    if (!pressed->getComponentInChildren<eng::ui::Button>(true)) return nullptr;
    return pressed->getComponentInParent<eng::ui::Image>();
}

void ToolGroupPanel::highlightPressedButton() {
    eng::ui::Image* image = pressedToolButtonImage();
    if (!image) return;
    eng::ui::Image* previous = _clickedButtonImage.get();
    if (image != previous) {
        if (previous) previous->color = _disabledColor;
        _clickedButtonImage = image;
        image->color = _enabledColor;
        return;
    }
    image->color = SameColor(image->color, _enabledColor) ? _disabledColor : _enabledColor;
}

}  // namespace Quillmoor
