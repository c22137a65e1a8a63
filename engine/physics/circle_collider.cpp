#include "engine/physics/circle_collider.h"

#include "engine/physics/box2d/shape_sink.h"
#include "engine/scene/fields.h"

namespace eng {

QM_COMPONENT_TYPE(CircleCollider, ExecutionOrder::Default, f.base<Collider>(),
                  f.property("radius", &CircleCollider::radius, &CircleCollider::setRadius));

void CircleCollider::setRadius(float radius) {
    radius_ = std::max(radius, 0.0f);
    shapeChanged();
}

void CircleCollider::buildShapes(detail::ShapeSink& sink, const detail::ShapeSpace& space) const {
    sink.addCircle(space.map(offset()), radius_ * space.radiusScale());
}

}  // namespace eng
