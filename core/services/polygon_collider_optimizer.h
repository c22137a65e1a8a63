#pragma once
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace eng {
class PolygonCollider;
}

namespace Quillmoor {

// Simplifies a polygon collider's outlines once, when created.
class PolygonColliderOptimizer : public eng::Component {
    QM_COMPONENT(PolygonColliderOptimizer)
  public:
    double tolerance = 0.15;
    eng::Ref<eng::PolygonCollider> coll;
    std::vector<std::vector<eng::Vec2>> originalPaths;

    void onCreated() override;

    // Ramer-Douglas-Peucker simplification of an open point list.
    static std::vector<eng::Vec2> Simplify(const std::vector<eng::Vec2>& points, double tolerance);
};

}  // namespace Quillmoor
