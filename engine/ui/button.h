#pragma once
#include "engine/scene/event.h"
#include "engine/ui/actions.h"
#include "engine/ui/selectable.h"

namespace eng::ui {

// A button. `onClick` is raised when a press ends over it; `whileHeld` every
// frame from the press until the pointer lets go, for buttons that act while
// held (their listeners scale each step by the unscaled frame time, so they
// work while time is stopped). Code listeners run first, then the template's
// calls ("onClick", "whileHeld").
class Button : public Selectable {
    QM_COMPONENT(Button)
  public:
    Event onClick;
    Event whileHeld;
    TemplateCalls clickCalls;
    TemplateCalls heldCalls;

    // Raises the click as a finished press would.
    void click();
    void onUpdate() override;

  protected:
    void clicked(const PointerEvent&) override { click(); }
};

}  // namespace eng::ui
