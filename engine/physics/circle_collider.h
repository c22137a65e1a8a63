#pragma once
#include "engine/physics/collider.h"

namespace eng {

// A disc; its radius grows with the larger of the object's x and y scales.
class CircleCollider final : public Collider {
    QM_COMPONENT(CircleCollider)
  public:
    float radius() const { return radius_; }
    void setRadius(float radius);

  protected:
    void buildShapes(detail::ShapeSink& sink, const detail::ShapeSpace& space) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace eng
