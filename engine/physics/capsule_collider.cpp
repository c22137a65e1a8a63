#include "engine/physics/capsule_collider.h"

#include <cmath>

#include "engine/physics/box2d/shape_sink.h"
#include "engine/scene/fields.h"

QM_ENUM_NAMES(eng::CapsuleDirection, "Vertical", "Horizontal");

namespace eng {

QM_COMPONENT_TYPE(CapsuleCollider, ExecutionOrder::Default, f.base<Collider>(),
                  f.property("size", &CapsuleCollider::size, &CapsuleCollider::setSize),
                  f.property("direction", &CapsuleCollider::direction,
                             &CapsuleCollider::setDirection));

void CapsuleCollider::setSize(Vec2 size) {
    size_ = size;
    shapeChanged();
}

void CapsuleCollider::setDirection(CapsuleDirection direction) {
    direction_ = direction;
    shapeChanged();
}

namespace {
// Box2D 2.4 has no capsule. Two discs and a box would be three shapes: up to
// nine contacts for every pair of capsules near each other, tens of thousands
// in a pile of stickmen. One polygon of eight corners is one contact a pair;
// its round ends are three straight pieces each, their corners rounded by the
// polygon's skin.
constexpr float kCapCornerDegrees = 30;
// Below this the skin would be more than half the capsule's radius (a
// bullet's, say), so small capsules stay discs and a box.
constexpr float kSmallestPolygonRadius = 2 * b2_polygonRadius;

// In object units: `c` the middle, `along` to an end's centre, `side` to the
// edge. Mapped by `space` into the host body.
void addDiscsAndBox(detail::ShapeSink& sink, const detail::ShapeSpace& space, Vec2 c, Vec2 along,
                    Vec2 side, float radius) {
    sink.addCircle(space.map(c + along), radius);
    sink.addCircle(space.map(c - along), radius);
    Vec2 box[4] = {space.map(c - along - side), space.map(c - along + side),
                   space.map(c + along + side), space.map(c + along - side)};
    sink.addPolygon(box, 4);
}

// `capAlong` and `capSide` lead from an end's centre to its corners.
void addRoundedPolygon(detail::ShapeSink& sink, const detail::ShapeSpace& space, Vec2 c, Vec2 along,
                       Vec2 side, Vec2 capAlong, Vec2 capSide) {
    Vec2 corners[8] = {c + along + side,
                       c + along + capAlong + capSide,
                       c + along + capAlong - capSide,
                       c + along - side,
                       c - along - side,
                       c - along - capAlong - capSide,
                       c - along - capAlong + capSide,
                       c - along + side};
    for (Vec2& p : corners) p = space.map(p);
    sink.addPolygon(corners, 8);
}
}  // namespace

// Sizes are measured after scaling, so a squashed capsule keeps round ends.
void CapsuleCollider::buildShapes(detail::ShapeSink& sink, const detail::ShapeSpace& space) const {
    bool vertical = direction_ == CapsuleDirection::Vertical;
    Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    Vec2 across = vertical ? Vec2{1, 0} : Vec2{0, 1};
    float axisScale = std::fabs(vertical ? space.scale.y : space.scale.x);
    float acrossScale = std::fabs(vertical ? space.scale.x : space.scale.y);
    float length = std::fabs(vertical ? size_.y : size_.x) * axisScale;
    float width = std::fabs(vertical ? size_.x : size_.y) * acrossScale;
    if (axisScale <= 0 || acrossScale <= 0) return;
    float radius = width * 0.5f;
    float half = std::max(length * 0.5f - radius, 0.0f);
    // Back to object units along each axis before mapping.
    Vec2 along = axis * (half / axisScale);
    Vec2 side = across * (radius / acrossScale);
    Vec2 c = offset();
    if (half <= 1e-5f) {
        sink.addCircle(space.map(c), radius);
        return;
    }
    if (radius < kSmallestPolygonRadius) {
        addDiscsAndBox(sink, space, c, along, side, radius);
        return;
    }
    // The end corners sit in by the skin, so the ends reach no further than
    // discs of the capsule's radius would.
    float capRadius = radius - b2_polygonRadius;
    Vec2 capAlong = axis * (capRadius * std::cos(kCapCornerDegrees * kDeg2Rad) / axisScale);
    Vec2 capSide = across * (capRadius * std::sin(kCapCornerDegrees * kDeg2Rad) / acrossScale);
    addRoundedPolygon(sink, space, c, along, side, capAlong, capSide);
}

}  // namespace eng
