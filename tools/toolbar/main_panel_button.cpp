#include "tools/toolbar/main_panel_button.h"

#include "engine/render/material.h"
#include "engine/scene/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/switch.h"
#include "tools/toolbar/main_panel.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(MainPanelButton, eng::ExecutionOrder::Default,
                  f("Button", &MainPanelButton::Button);
                  f("IsToggle", &MainPanelButton::IsToggle);
                  f("_enableOutlineOnStart", &MainPanelButton::_enableOutlineOnStart);
                  f("_image", &MainPanelButton::_image));

void MainPanelButton::onCreated() {
    Button = getComponent<eng::ui::Selectable>();
    auto images = gameObject().getComponentsInChildren<eng::ui::Image>(true);
    _image = images.size() > 1 ? images[1] : nullptr;
}

// A switch can also change without a click (a scenario sets it), so its
// outline follows its value rather than the clicks.
void MainPanelButton::onEnabled() {
    if (auto* s = getComponent<eng::ui::Switch>(); s && IsToggle)
        s->onValueChanged.add(this, [this](bool on) { SwitchOutline(on ? 1.0f : 0.0f); });
}

void MainPanelButton::onDisabled() {
    if (auto* s = getComponent<eng::ui::Switch>()) s->onValueChanged.remove(this);
}

void MainPanelButton::onFirstFrame() {
    eng::ui::Image* icon = _image.get();
    MainPanel* bar = MainPanel::Instance;
    if (icon && bar && bar->Outline) icon->setSharedMaterial(eng::Materials::copy(*bar->Outline));
    if (_enableOutlineOnStart) SwitchOutline(1);
}

void MainPanelButton::SwitchOutline(float value) {
    if (eng::ui::Image* icon = _image.get()) icon->material().setFloat("_OutlineAlpha", value);
}

bool MainPanelButton::IsOutlineEnabled() const {
    eng::ui::Image* icon = _image.get();
    return icon && icon->sharedMaterial() && icon->sharedMaterial()->getFloat("_OutlineAlpha") == 1;
}

void MainPanelButton::onPointerClick(const eng::ui::PointerEvent& e) {
    if (IsToggle && getComponent<eng::ui::Switch>()) return;
    if (e.selected) {
        auto* chosen = e.selected->getComponent<MainPanelButton>();
        if (chosen && !chosen->IsToggle && MainPanel::Instance)
            MainPanel::Instance->DisableButtonsOutlineExceptToggledAndChosen(this);
    }
    SwitchOutline(IsOutlineEnabled() ? 0.0f : 1.0f);
}

}  // namespace Quillmoor
