#pragma once
#include <vector>

#include "engine/math/vec.h"

namespace Quillmoor {

// Geometry helpers.
struct Utils {
    // The mean of the points; the origin for none.
    static eng::Vec2 GetMiddlePoint(const std::vector<eng::Vec2>& points);
};

}  // namespace Quillmoor
