#pragma once
#include "engine/physics/collider.h"

namespace eng {

// A rectangle centred on the offset; a positive edgeRadius rounds its corners
// and grows it by that much.
class BoxCollider final : public Collider {
    QM_COMPONENT(BoxCollider)
  public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);
    float edgeRadius() const { return edgeRadius_; }
    void setEdgeRadius(float radius);

  protected:
    void buildShapes(detail::ShapeSink& sink, const detail::ShapeSpace& space) const override;

  private:
    Vec2 size_{1, 1};
    float edgeRadius_ = 0;
};

}  // namespace eng
