#pragma once
#include <span>
#include <vector>

#include "engine/math/vec.h"

namespace eng {

using Polygon = std::vector<Vec2>;

// The area enclosed, positive when counter-clockwise.
float signedArea(const Polygon& polygon);
Vec2 centroid(const Polygon& polygon);
bool containsPoint(const Polygon& polygon, Vec2 point);
// A closed outline of at least three finite points, enclosing an area, whose
// edges meet only at their shared corners.
bool isSimplePolygon(const Polygon& polygon);

// The pieces of a simple polygon (convex or not, either winding) on each side
// of the infinite line through `point` along `direction`: left is where
// cross(direction, p - point) > 0. A concave outline can leave several pieces
// on one side. Pieces come counter-clockwise.
struct LineSplit {
    std::vector<Polygon> left, right;
};
LineSplit splitByLine(const Polygon& polygon, Vec2 point, Vec2 direction);

// Cuts a simple polygon along rays from `centre` at the given angles
// (degrees, counter-clockwise, ascending, each gap below 180): one wedge
// between each ray and the next, so a convex outline around the centre gives
// one piece per ray. Nothing when the outline is not simple or fewer than two
// rays are given.
std::vector<Polygon> cutIntoWedges(const Polygon& polygon, Vec2 centre,
                                   std::span<const float> rayAngles);

// A point well inside a simple polygon, near `wanted`: `wanted` itself when it
// lies inside by at least `margin`, else a point on the way to the polygon's
// inner centre.
Vec2 pointInside(const Polygon& polygon, Vec2 wanted, float margin);

}  // namespace eng
