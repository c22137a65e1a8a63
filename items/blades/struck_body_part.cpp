#include "items/blades/struck_body_part.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"
#include "ragdoll/body_part.h"

namespace Quillmoor {

BodyPart* StruckBodyPart(const eng::RigidBody* tool, float minSqrSpeed, eng::Collider& entering) {
    if (!tool || tool->velocity().sqrMagnitude() < minSqrSpeed) return nullptr;
    eng::RigidBody* body = entering.attachedRigidBody();
    if (!body || body->gameObject().tag != "Stickman") return nullptr;
    return entering.gameObject().getComponentInParent<BodyPart>();
}

}  // namespace Quillmoor
