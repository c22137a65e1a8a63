#pragma once
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class RigidBody;
}

namespace Quillmoor {

// Stretches its object along an axis with its body's speed and squeezes it
// across, keeping the size of the rest scale; at rest it eases back.
class ScaleByVelocity : public eng::Component {
    QM_COMPONENT(ScaleByVelocity)
  public:
    enum class Axis { X = 0, Y = 1 };

    float bias = 1;
    float strength = 1;
    float restorationSpeed = 1;
    eng::Vec3 restorationVelocity;
    Axis axis = Axis::Y;
    eng::Ref<eng::RigidBody> rigidbody;
    eng::Vec2 startScale{1, 1};

    // The scale at a speed above rest.
    eng::Vec3 ScaleAtSpeed(float speed) const;

    void onCreated() override;
    void onFirstFrame() override;
    void onUpdate() override;
};

// Moves `current` towards `target` like a critically damped spring that
// takes about `smoothTime` seconds; `velocity` carries over between calls.
eng::Vec3 smoothDamp(eng::Vec3 current, eng::Vec3 target, eng::Vec3& velocity, float smoothTime,
                     float deltaTime);

}  // namespace Quillmoor
