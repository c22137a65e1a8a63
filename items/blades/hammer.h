#pragma once
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class Collider;
class RigidBody;
}  // namespace eng

namespace Quillmoor {

// Breaks the bone of a body part its head strikes fast enough.
class Hammer : public eng::Component {
    QM_COMPONENT(Hammer)
  public:
    float VelocitySqrMagnitudeToBreak = 10;
    eng::Ref<eng::RigidBody> _rigidBody;

    void onCreated() override;
    void onFirstFrame() override;
    void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace Quillmoor
