#include "engine/ui/selectable.h"

#include "engine/scene/game_object.h"
#include "engine/ui/group.h"

namespace eng::ui {

bool Selectable::isInteractable() const {
    return interactable && groupEffectAt(gameObject()).interactable;
}

Color Selectable::stateTint() const {
    if (!isInteractable()) return {1, 1, 1, 0.45f};
    if (pressed()) return {0.78f, 0.78f, 0.78f, 1};
    if (hovered_) return {1.12f, 1.12f, 1.12f, 1};
    return {1, 1, 1, 1};
}

void Selectable::onPointerDown(const PointerEvent&) {
    if (isInteractable()) ++pressCount_;
}

void Selectable::onPointerUp(const PointerEvent&) {
    if (pressCount_ > 0) --pressCount_;
}

void Selectable::onPointerClick(const PointerEvent& e) {
    if (isInteractable()) clicked(e);
}

void Selectable::onDisabled() {
    pressCount_ = 0;
    hovered_ = false;
}

}  // namespace eng::ui
