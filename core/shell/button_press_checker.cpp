#include "core/shell/button_press_checker.h"

#include "engine/ui/template_call_codec.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(ButtonPressChecker, eng::ExecutionOrder::Default,
                  f("Pressed", &ButtonPressChecker::Pressed);
                  f("OnPressed", &ButtonPressChecker::pressedCalls));

void ButtonPressChecker::onUpdate() {
    if (!Pressed) return;
    OnPressed.raise();
    eng::ui::Actions::invoke(pressedCalls, {});
}

}  // namespace Quillmoor
