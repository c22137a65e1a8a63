#pragma once
#include "engine/physics/collider.h"

namespace eng {

// A rectangle with round ends along its direction; as wide as size along the
// other axis. No longer than wide, it is a disc.
class CapsuleCollider final : public Collider {
    QM_COMPONENT(CapsuleCollider)
  public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);
    CapsuleDirection direction() const { return direction_; }
    void setDirection(CapsuleDirection direction);

  protected:
    void buildShapes(detail::ShapeSink& sink, const detail::ShapeSpace& space) const override;

  private:
    Vec2 size_{0.5f, 1};
    CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

}  // namespace eng
