#include "engine/physics/physics_limits.h"

#include <algorithm>

namespace eng {

std::optional<Vec2> PhysicsLimits::point(Vec2 p) {
    if (std::isnan(p.x) || std::isnan(p.y)) return std::nullopt;
    return Vec2{std::clamp(p.x, -kMaxCoordinate, kMaxCoordinate),
                std::clamp(p.y, -kMaxCoordinate, kMaxCoordinate)};
}

std::optional<Vec2> PhysicsLimits::amount(Vec2 v) {
    if (!finite(v)) return std::nullopt;
    // In doubles, as the square of a large float overflows.
    double length = std::hypot(double(v.x), double(v.y));
    if (length <= kMaxMagnitude) return v;
    double shrink = kMaxMagnitude / length;
    return Vec2{float(v.x * shrink), float(v.y * shrink)};
}

std::optional<float> PhysicsLimits::amount(float v) {
    if (!std::isfinite(v)) return std::nullopt;
    return std::clamp(v, -kMaxMagnitude, kMaxMagnitude);
}

}  // namespace eng
