#include "engine/physics/box_collider.h"

#include "engine/physics/box2d/shape_sink.h"
#include "engine/scene/fields.h"

namespace eng {

QM_COMPONENT_TYPE(BoxCollider, ExecutionOrder::Default, f.base<Collider>(),
                  f.property("size", &BoxCollider::size, &BoxCollider::setSize),
                  f.property("edgeRadius", &BoxCollider::edgeRadius, &BoxCollider::setEdgeRadius));

void BoxCollider::setSize(Vec2 size) {
    size_ = size;
    shapeChanged();
}

void BoxCollider::setEdgeRadius(float radius) {
    edgeRadius_ = std::max(radius, 0.0f);
    shapeChanged();
}

void BoxCollider::buildShapes(detail::ShapeSink& sink, const detail::ShapeSpace& space) const {
    Vec2 h = size_ * 0.5f;
    Vec2 corners[4] = {space.map(offset() + Vec2{-h.x, -h.y}),
                       space.map(offset() + Vec2{h.x, -h.y}), space.map(offset() + Vec2{h.x, h.y}),
                       space.map(offset() + Vec2{-h.x, h.y})};
    sink.addPolygon(corners, 4, edgeRadius_ * space.radiusScale());
}

}  // namespace eng
