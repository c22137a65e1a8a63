#pragma once
#include "engine/math/vec.h"
#include "engine/ui/actions.h"
#include "engine/ui/value_event.h"
#include "engine/ui/widget.h"

namespace eng::ui {

// A colour chooser (a saturation-value square, a hue bar and, optionally,
// alpha) drawn and operated through the drawing layer. `onValueChanged` (then
// the template's calls) follows every change made by the user or by setColor.
class ColourPicker : public Widget {
    QM_COMPONENT(ColourPicker)
  public:
    bool showAlpha = true;
    ValueEvent<Color> onValueChanged;
    TemplateCalls changeCalls;

    Color color() const { return color_; }
    void setColor(Color c);
    void setColorWithoutNotify(Color c) { color_ = c; }

  private:
    Color color_;
};

}  // namespace eng::ui
