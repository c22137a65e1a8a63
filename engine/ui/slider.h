#pragma once
#include "engine/math/vec.h"
#include "engine/scene/event.h"
#include "engine/ui/actions.h"
#include "engine/ui/selectable.h"
#include "engine/ui/value_event.h"

namespace eng::ui {

// A horizontal slider between minValue and maxValue, optionally in whole
// numbers. Dragging sideways or tapping moves it; a vertical drag is left to
// an enclosing scroll view. `onValueChanged` (then the template's calls, given
// the value) follows every change made by the user or by setValue;
// `onRelease` (then "onRelease" calls) when the user lets go of it. Draws its
// own track, fill and handle.
class Slider : public Selectable, public DragHandler {
    QM_COMPONENT(Slider)
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Color trackColor{0.27f, 0.30f, 0.36f, 1};
    Color fillColor{0.31f, 0.64f, 1.0f, 1};
    Color handleColor{0.96f, 0.97f, 0.99f, 1};
    ValueEvent<float> onValueChanged;
    Event onRelease;
    TemplateCalls changeCalls;
    TemplateCalls releaseCalls;

    // Kept within the range, and whole when asked, whatever the order in
    // which the range and the value were given.
    float value() const { return constrain(value_); }
    void setValue(float v);
    void setValueWithoutNotify(float v) { value_ = v; }
    float normalizedValue() const;
    // The value under a screen point, for a slider drawn in `rect`.
    float valueAt(Vec2 point, const ScreenRect& rect) const;
    // The part of `rect` the handle's centre travels along.
    static ScreenRect track(const ScreenRect& rect);
    void release();

    bool acceptsDrag(Vec2 delta) const override;
    void onBeginDrag(const PointerEvent& e) override { onDrag(e); }
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent&) override { release(); }

  protected:
    void clicked(const PointerEvent& e) override;

  private:
    float constrain(float v) const;
    float value_ = 0;
};

}  // namespace eng::ui
