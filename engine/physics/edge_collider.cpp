#include "engine/physics/edge_collider.h"

#include "engine/physics/box2d/shape_sink.h"
#include "engine/scene/fields.h"

namespace eng {

QM_COMPONENT_TYPE(EdgeCollider, ExecutionOrder::Default, f.base<Collider>(),
                  f.property("points", &EdgeCollider::points, &EdgeCollider::setPoints));

void EdgeCollider::setPoints(const std::vector<Vec2>& points) {
    points_ = points;
    shapeChanged();
}

void EdgeCollider::buildShapes(detail::ShapeSink& sink, const detail::ShapeSpace& space) const {
    std::vector<Vec2> mapped;
    mapped.reserve(points_.size());
    for (Vec2 p : points_) mapped.push_back(space.map(p + offset()));
    sink.addChain(mapped.data(), static_cast<int>(mapped.size()), true);
}

}  // namespace eng
