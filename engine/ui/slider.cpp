#include "engine/ui/slider.h"

#include <cmath>

#include "engine/ui/template_call_codec.h"

namespace eng::ui {

float Slider::constrain(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    float before = value();
    setValueWithoutNotify(v);
    if (value() == before) return;
    onValueChanged.raise(value());
    CallArgument arg;
    arg.number = value();
    Actions::invoke(changeCalls, arg);
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0 : (value() - minValue) / (maxValue - minValue);
}

ScreenRect Slider::track(const ScreenRect& rect) {
    float inset = rect.height / 2;
    return {rect.x + inset, rect.y, std::max(0.0f, rect.width - 2 * inset), rect.height};
}

float Slider::valueAt(Vec2 point, const ScreenRect& rect) const {
    ScreenRect t = track(rect);
    float fraction = t.width > 0 ? clamp01((point.x - t.x) / t.width) : 0;
    return constrain(lerp(minValue, maxValue, fraction));
}

void Slider::release() {
    onRelease.raise();
    Actions::invoke(releaseCalls, {});
}

bool Slider::acceptsDrag(Vec2 delta) const {
    return isInteractable() && std::fabs(delta.x) >= std::fabs(delta.y);
}

void Slider::onDrag(const PointerEvent& e) {
    setValue(valueAt(e.position, e.rect));
}

void Slider::clicked(const PointerEvent& e) {
    setValue(valueAt(e.position, e.rect));
    release();
}

QM_COMPONENT_TYPE(Slider, ExecutionOrder::Default, f("interactable", &Slider::interactable);
                  f("minValue", &Slider::minValue); f("maxValue", &Slider::maxValue);
                  f("wholeNumbers", &Slider::wholeNumbers);
                  f.property("value", &Slider::value, &Slider::setValueWithoutNotify);
                  f("trackColor", &Slider::trackColor); f("fillColor", &Slider::fillColor);
                  f("handleColor", &Slider::handleColor); f("onValueChanged", &Slider::changeCalls);
                  f("onRelease", &Slider::releaseCalls));

}  // namespace eng::ui
