#include "engine/physics/polygon_collider.h"

#include "engine/physics/box2d/shape_sink.h"
#include "engine/physics/convex_decomposition.h"
#include "engine/scene/fields.h"
#include "engine/util/log.h"

namespace eng {

QM_COMPONENT_TYPE(PolygonCollider, ExecutionOrder::Default, f.base<Collider>(),
                  f.property("paths", &PolygonCollider::paths, &PolygonCollider::setPaths));

void PolygonCollider::setPaths(const std::vector<Path>& paths) {
    paths_ = paths;
    splitPaths();
}

void PolygonCollider::setPath(std::size_t index, const Path& points) {
    if (index >= paths_.size()) paths_.resize(index + 1);
    paths_[index] = points;
    splitPaths();
}

void PolygonCollider::splitPaths() {
    pieces_.clear();
    for (const Path& p : paths_) {
        auto pieces = decomposeConvex(p);
        if (pieces.empty() && p.size() >= 3)
            logWarning("a polygon outline of " + std::to_string(p.size()) +
                       " points has no usable area and is left out");
        pieces_.insert(pieces_.end(), pieces.begin(), pieces.end());
    }
    shapeChanged();
}

void PolygonCollider::buildShapes(detail::ShapeSink& sink, const detail::ShapeSpace& space) const {
    Vec2 mapped[8];
    for (const Path& piece : pieces_) {
        int n = static_cast<int>(std::min<std::size_t>(piece.size(), 8));
        for (int i = 0; i < n; ++i) mapped[i] = space.map(piece[i] + offset());
        sink.addPolygon(mapped, n);
    }
}

}  // namespace eng
