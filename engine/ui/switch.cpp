#include "engine/ui/switch.h"

#include "engine/ui/template_call_codec.h"

QM_ENUM_NAMES(eng::ui::SwitchLook, "Pill", "Plain");

namespace eng::ui {

void Switch::setIsOn(bool on) {
    if (on == on_) return;
    setIsOnWithoutNotify(on);
    onValueChanged.raise(on);
    CallArgument value;
    value.number = on ? 1.0f : 0.0f;
    Actions::invoke(changeCalls, value);
}

void Switch::setIsOnWithoutNotify(bool on) {
    on_ = on;
    showGraphic();
}

void Switch::showGraphic() {
    if (GameObject* g = graphic.get()) g->setActive(on_);
}

QM_COMPONENT_TYPE(Switch, ExecutionOrder::Default, f("interactable", &Switch::interactable);
                  f.property("isOn", &Switch::isOn, &Switch::setIsOnWithoutNotify);
                  f("look", &Switch::look); f("graphic", &Switch::graphic);
                  f("onColor", &Switch::onColor); f("offColor", &Switch::offColor);
                  f("knobColor", &Switch::knobColor); f("onValueChanged", &Switch::changeCalls));

}  // namespace eng::ui
