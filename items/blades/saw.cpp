#include "items/blades/saw.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "items/blades/struck_body_part.h"
#include "ragdoll/body_part.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(Saw, eng::ExecutionOrder::Default,
                  f("VelocitySqrMagnitudeToTearOff",
                    &Saw::VelocitySqrMagnitudeToTearOff)("_rigidBody", &Saw::_rigidBody));

void Saw::onCreated() {
    _rigidBody = gameObject().getComponentInChildren<eng::RigidBody>();
}

void Saw::onFirstFrame() {
    if (!_rigidBody) _rigidBody = gameObject().getComponentInChildren<eng::RigidBody>();
}

void Saw::onTriggerEnter(eng::Collider& other) {
    if (BodyPart* part = StruckBodyPart(_rigidBody.get(), VelocitySqrMagnitudeToTearOff, other))
        part->TearOff(false);
}

}  // namespace Quillmoor
