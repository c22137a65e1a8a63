#include "engine/physics/capsule_collider.h"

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

// Box2D has no capsule: a box between two discs. Sizes are measured after
// scaling, so a squashed capsule keeps round ends.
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
    sink.addCircle(space.map(c + along), radius);
    sink.addCircle(space.map(c - along), radius);
    Vec2 box[4] = {space.map(c - along - side), space.map(c - along + side),
                   space.map(c + along + side), space.map(c + along - side)};
    sink.addPolygon(box, 4);
}

}  // namespace eng
