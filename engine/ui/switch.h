#pragma once
#include "engine/math/vec.h"
#include "engine/scene/object.h"
#include "engine/ui/actions.h"
#include "engine/ui/selectable.h"
#include "engine/ui/value_event.h"

namespace eng::ui {

enum class SwitchLook { Pill, Plain };

// An on/off switch; a click flips it. `onValueChanged` (then the template's
// "onValueChanged" calls, given 1 or 0) follows every change made by the user
// or by setIsOn, never setIsOnWithoutNotify. A pill draws its own track and
// knob; a plain switch draws nothing itself. The optional `graphic` object is
// active exactly while the switch is on.
class Switch : public Selectable {
    QM_COMPONENT(Switch)
  public:
    SwitchLook look = SwitchLook::Pill;
    Ref<GameObject> graphic;
    Color onColor{0.31f, 0.64f, 1.0f, 1};
    Color offColor{0.27f, 0.30f, 0.36f, 1};
    Color knobColor{0.96f, 0.97f, 0.99f, 1};
    ValueEvent<bool> onValueChanged;
    TemplateCalls changeCalls;

    bool isOn() const { return on_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void onEnabled() override { showGraphic(); }

  protected:
    void clicked(const PointerEvent&) override { setIsOn(!on_); }

  private:
    void showGraphic();
    bool on_ = false;
};

}  // namespace eng::ui
