#pragma once
#include "engine/math/vec.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/widget.h"

namespace eng::ui {

// Base of the widgets the user presses: buttons, switches, sliders,
// drop-downs and text fields. A press reaches it only while it is
// interactable under every group above it; the state tints its object's image.
class Selectable : public Widget, public PointerHandler {
  public:
    bool interactable = true;

    bool isInteractable() const;
    bool pressed() const { return pressCount_ > 0; }
    bool hovered() const { return hovered_; }
    void setHovered(bool hovered) { hovered_ = hovered; }
    // Multiplies the colour of the object's own image: darker while pressed,
    // lighter under the mouse, faded when not interactable.
    Color stateTint() const;

    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;
    void onPointerClick(const PointerEvent& e) override;
    void onDisabled() override;

  protected:
    // A click that reached an interactable widget.
    virtual void clicked(const PointerEvent&) {}

  private:
    int pressCount_ = 0;
    bool hovered_ = false;
};

}  // namespace eng::ui
