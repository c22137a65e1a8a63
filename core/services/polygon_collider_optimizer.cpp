#include "core/services/polygon_collider_optimizer.h"

#include <cmath>

#include "engine/physics/polygon_collider.h"
#include "engine/scene/fields.h"

namespace Quillmoor {
namespace {

double distanceToLine(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
    eng::Vec2 ab = b - a;
    double len = ab.magnitude();
    if (len == 0) return (p - a).magnitude();
    return std::fabs(eng::cross(ab, p - a)) / len;
}

void simplifyRange(const std::vector<eng::Vec2>& pts, std::size_t first, std::size_t last,
                   double tolerance, std::vector<bool>& keep) {
    double worst = 0;
    std::size_t index = first;
    for (std::size_t i = first + 1; i < last; ++i) {
        double d = distanceToLine(pts[i], pts[first], pts[last]);
        if (d > worst) worst = d, index = i;
    }
    if (worst > tolerance) {
        keep[index] = true;
        simplifyRange(pts, first, index, tolerance, keep);
        simplifyRange(pts, index, last, tolerance, keep);
    }
}

}  // namespace

std::vector<eng::Vec2> PolygonColliderOptimizer::Simplify(const std::vector<eng::Vec2>& pts,
                                                          double tolerance) {
    if (pts.size() < 3) return pts;
    std::vector<bool> keep(pts.size(), false);
    keep.front() = keep.back() = true;
    simplifyRange(pts, 0, pts.size() - 1, tolerance, keep);
    std::vector<eng::Vec2> out;
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (keep[i]) out.push_back(pts[i]);
    return out;
}

void PolygonColliderOptimizer::onCreated() {
    if (!coll) {
        coll = getComponent<eng::PolygonCollider>();
        if (!coll) return;
        originalPaths = coll->paths();
    }
    for (std::size_t i = 0; i < originalPaths.size() && i < coll->pathCount(); ++i) {
        const auto& path = originalPaths[i];
        coll->setPath(i, tolerance <= 0 ? path : Simplify(path, tolerance));
    }
}

QM_COMPONENT_TYPE(PolygonColliderOptimizer, eng::ExecutionOrder::Default,
                  f("tolerance",
                    &PolygonColliderOptimizer::tolerance)("coll", &PolygonColliderOptimizer::coll)(
                      "originalPaths", &PolygonColliderOptimizer::originalPaths));

}  // namespace Quillmoor
