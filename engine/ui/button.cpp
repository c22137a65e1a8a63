#include "engine/ui/button.h"

#include "engine/ui/template_call_codec.h"

namespace eng::ui {

void Button::click() {
    onClick.raise();
    Actions::invoke(clickCalls, {});
}

void Button::onUpdate() {
    if (!pressed() || !isInteractable()) return;
    whileHeld.raise();
    Actions::invoke(heldCalls, {});
}

QM_COMPONENT_TYPE(Button, ExecutionOrder::Default, f("interactable", &Button::interactable);
                  f("onClick", &Button::clickCalls); f("whileHeld", &Button::heldCalls));

}  // namespace eng::ui
