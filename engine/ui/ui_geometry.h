#pragma once
#include <algorithm>

#include "engine/math/vec.h"

namespace eng::ui {

// A rectangle on the screen in pixels: x to the right, y downwards from the
// top-left corner, as the screen and the pointer count them.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    ScreenRect intersect(const ScreenRect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    ScreenRect inset(float left, float top, float right, float bottom) const {
        return {x + left, y + top, width - left - right, height - top - bottom};
    }
    constexpr bool operator==(const ScreenRect&) const = default;
};

}  // namespace eng::ui
