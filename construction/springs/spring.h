#pragma once
#include "construction/springs/body_link.h"

namespace eng {
class SpringJoint;
class SliderJoint;
}  // namespace eng

namespace Quillmoor {

// A spring between two bodies; a fixed spring also keeps the two points on
// one line and no further apart than its length.
class Spring : public BodyLink {
    QM_COMPONENT(Spring)
  public:
    eng::Ref<eng::SpringJoint> SpringJoint;
    eng::Ref<eng::SliderJoint> SliderJoint;
    bool IsFixed = false;
    eng::Color FixedSpringColor{1, 0.514f, 0.306f, 1};

    // The points are in the bodies' own spaces. Makes nothing, and removes
    // the component, for a body linked to itself or two points on one spot.
    bool Build(eng::RigidBody* rb1, eng::Vec2 p1, eng::RigidBody* rb2, eng::Vec2 p2, bool isFixed);

  protected:
    const char* containerName() const override { return "Spring LineRenderer"; }
    void destroyJoints() override;
};

}  // namespace Quillmoor
