#pragma once
#include <span>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vec.h"

namespace eng {
class GameObject;
struct ContactPoint;
}  // namespace eng

namespace Quillmoor {

// Geometry helpers.
struct Utils {
    // The mean of the points; the origin for none.
    static eng::Vec2 GetMiddlePoint(const std::vector<eng::Vec2>& points);
    static eng::Vec2 GetMiddlePointFromContactPoints(std::span<const eng::ContactPoint> contacts);
    // A box over the object's sprites (inactive ones included, stains left
    // out): from the lowest-left renderer's minimum to the rightmost one's
    // maximum, centred between those corners.
    static eng::Rect GetBoundsFromAllSprites(eng::GameObject& object);
};

}  // namespace Quillmoor
