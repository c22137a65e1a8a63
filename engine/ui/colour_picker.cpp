#include "engine/ui/colour_picker.h"

#include "engine/ui/template_call_codec.h"

namespace eng::ui {

void ColourPicker::setColor(Color c) {
    if (c == color_) return;
    color_ = c;
    onValueChanged.raise(c);
    Actions::invoke(changeCalls, {});
}

QM_COMPONENT_TYPE(ColourPicker, ExecutionOrder::Default, f("showAlpha", &ColourPicker::showAlpha);
                  f.property("color", &ColourPicker::color, &ColourPicker::setColorWithoutNotify);
                  f("onValueChanged", &ColourPicker::changeCalls));

}  // namespace eng::ui
