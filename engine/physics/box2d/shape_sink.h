#pragma once
// Turns collider outlines into Box2D fixtures; included by physics sources only.
#include <box2d/box2d.h>

#include <vector>

#include "engine/math/vec.h"

namespace eng {
class Collider;
}

namespace eng::detail {

// Maps a collider's object-space points into its host body's frame.
struct ShapeSpace {
    // p' = (a*x + c*y, b*x + d*y) + t
    float a = 1, b = 0, c = 0, d = 1;
    Vec2 t;
    Vec2 scale{1, 1};  // the object's world scale

    Vec2 map(Vec2 p) const { return {a * p.x + c * p.y + t.x, b * p.x + d * p.y + t.y}; }
    // Radii grow with the larger scale, as a mirrored or squashed disc stays round.
    float radiusScale() const { return std::max(std::fabs(scale.x), std::fabs(scale.y)); }
};

class ShapeSink {
  public:
    ShapeSink(b2Body& host, const b2FixtureDef& material, std::vector<b2Fixture*>& out)
        : host_(host), material_(material), out_(out) {}

    // Points are in host space; shapes without an area are left out.
    void addCircle(Vec2 center, float radius);
    void addPolygon(const Vec2* points, int count, float radius = b2_polygonRadius);
    void addChain(const Vec2* points, int count, bool twoSided);

  private:
    void add(const b2Shape& shape);
    b2Body& host_;
    b2FixtureDef material_;
    std::vector<b2Fixture*>& out_;
};

// The convex hull of up to 8 points with near-duplicates and collinear points
// removed, counter-clockwise; fewer than 3 points when there is no area.
int convexHull(const Vec2* points, int count, Vec2* hull);

}  // namespace eng::detail
