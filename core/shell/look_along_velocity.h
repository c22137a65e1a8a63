#pragma once
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class RigidBody;
}

namespace Quillmoor {

// Turns its object to point along its body's flight (a dart, an arrow),
// once the body is fast enough for the direction to mean something.
class LookAlongVelocity : public eng::Component {
    QM_COMPONENT(LookAlongVelocity)
  public:
    float minVelocity = 0;
    eng::Ref<eng::RigidBody> rigidbody;

    // The signed angle in degrees from straight up to the velocity.
    static float AngleFromUp(eng::Vec2 velocity);

    void onCreated() override;
    void onUpdate() override;
};

}  // namespace Quillmoor
