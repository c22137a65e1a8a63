#pragma once
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class Collider;
class RigidBody;
}  // namespace eng

namespace Quillmoor {

// Tears off a body part its teeth enter fast enough.
class Saw : public eng::Component {
    QM_COMPONENT(Saw)
  public:
    float VelocitySqrMagnitudeToTearOff = 10;
    eng::Ref<eng::RigidBody> _rigidBody;

    void onCreated() override;
    void onFirstFrame() override;
    void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace Quillmoor
