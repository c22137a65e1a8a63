#pragma once
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/ui/actions.h"
#include "engine/ui/pointer_handler.h"

namespace Quillmoor {

// Makes a widget act while held: from the press until the pointer lets go,
// `OnPressed` (and the template's "OnPressed" calls) run every frame. Their
// listeners scale each step by the unscaled frame time, so holding works
// while time stands still.
class ButtonPressChecker : public eng::Component, public eng::ui::PointerHandler {
    QM_COMPONENT(ButtonPressChecker)
  public:
    eng::Event OnPressed;
    eng::ui::TemplateCalls pressedCalls;
    bool Pressed = false;

    void onPointerDown(const eng::ui::PointerEvent&) override { Pressed = true; }
    void onPointerUp(const eng::ui::PointerEvent&) override { Pressed = false; }
    void onUpdate() override;
    // A hidden widget cannot be let go of: it stops being held.
    void onDisabled() override { Pressed = false; }
};

}  // namespace Quillmoor
