#include "items/blades/hammer.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "items/blades/struck_body_part.h"
#include "ragdoll/body_part.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(Hammer, eng::ExecutionOrder::Default,
                  f("VelocitySqrMagnitudeToBreak",
                    &Hammer::VelocitySqrMagnitudeToBreak)("_rigidBody", &Hammer::_rigidBody));

void Hammer::onCreated() {
    _rigidBody = gameObject().getComponentInChildren<eng::RigidBody>();
}

void Hammer::onFirstFrame() {
    if (!_rigidBody) _rigidBody = gameObject().getComponentInChildren<eng::RigidBody>();
}

void Hammer::onTriggerEnter(eng::Collider& other) {
    BodyPart* part = StruckBodyPart(_rigidBody.get(), VelocitySqrMagnitudeToBreak, other);
    if (part && part->IsBreakable) part->Break();
}

}  // namespace Quillmoor
