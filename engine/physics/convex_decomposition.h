#pragma once
#include <vector>

#include "engine/math/vec.h"

namespace eng {

// Splits a simple outline (either winding, no self-crossings) into convex
// pieces of at most maxVertices points each, counter-clockwise. Outlines without
// an area, or that cannot be triangulated, give no pieces.
std::vector<std::vector<Vec2>> decomposeConvex(const std::vector<Vec2>& outline,
                                               int maxVertices = 8);

}  // namespace eng
