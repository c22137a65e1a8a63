#pragma once
#include <vector>

#include "engine/physics/collider.h"

namespace eng {

// A line through its points, solid from both sides, for walls and floors. A
// last point equal to the first closes it into a loop.
class EdgeCollider final : public Collider {
    QM_COMPONENT(EdgeCollider)
  public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(const std::vector<Vec2>& points);

  protected:
    void buildShapes(detail::ShapeSink& sink, const detail::ShapeSpace& space) const override;

  private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace eng
