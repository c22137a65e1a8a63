#pragma once
#include <algorithm>

#include "engine/math/vec.h"

namespace eng {

// An axis-aligned box in world units.
struct Bounds {
    Vec2 min, max;

    static Bounds fromCenterSize(Vec2 center, Vec2 size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    Vec2 extents() const { return size() * 0.5f; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool intersects(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    void encapsulate(Vec2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    void encapsulate(const Bounds& o) {
        encapsulate(o.min);
        encapsulate(o.max);
    }
    bool operator==(const Bounds&) const = default;
};

}  // namespace eng
