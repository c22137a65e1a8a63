#pragma once
// Point and distance tests on fixtures; included by physics sources only.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <vector>

#include "engine/physics/physics_types.h"
#include "engine/scene/object.h"

namespace eng::detail {

// The nearest point on the fixtures' shapes; `point` itself when inside one,
// or when there are no shapes.
Vec2 closestPoint(const std::vector<b2Fixture*>& fixtures, Vec2 point);
// The smallest gap between two sets of fixtures, negative when they overlap.
ColliderDistance distance(const std::vector<b2Fixture*>& a, const std::vector<b2Fixture*>& b);
// The world's own contact filter decides what collides, so a fixture's Box2D
// filter is free to name the tree its collider sits in, by the slot of the
// tree's top object: a probe can tell a character's own parts from the fixture
// alone.
inline void markTree(b2Filter& filter, const Object& top) {
    filter.categoryBits = static_cast<uint16>(top.slot());
    filter.maskBits = static_cast<uint16>(top.slot() >> 16);
    filter.groupIndex = 0;
}
inline std::uint32_t treeOf(const b2Fixture& fixture) {
    const b2Filter& f = fixture.GetFilterData();
    return std::uint32_t{f.categoryBits} | std::uint32_t{f.maskBits} << 16;
}
inline bool inTree(const b2Fixture& fixture, const Object& top) {
    return treeOf(fixture) == top.slot();
}

// Box2D's distance between two shapes' children as placed, with or without
// their radii.
b2DistanceOutput shapeDistance(const b2Shape& a, int childA, const b2Transform& xa,
                               const b2Shape& b, int childB, const b2Transform& xb, bool useRadii);

// Whether a fixture overlaps a shape placed at `xf`.
bool overlaps(const b2Fixture& fixture, const b2Shape& shape, const b2Transform& xf);

// How thin a body's thinnest solid shape is (from the shape's middle to its
// nearest side) and how far its solid shapes reach from its centre of mass;
// both 0 without any.
struct BodyExtent {
    float min = 0;
    float max = 0;
};
BodyExtent extentOf(const b2Body& body);

}  // namespace eng::detail
