#include "tools/building/body_pick.h"

#include "core/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"

namespace Quillmoor {

namespace {
constexpr float kPickRadius = 0.25f;
}

std::optional<BodyPick> BodyPick::At(eng::Vec2 pointer) {
    eng::Collider* collider = Input::GetClosestCollider(pointer, kPickRadius);
    if (!collider) return std::nullopt;
    eng::RigidBody* body = collider->attachedRigidBody();
    if (!body || collider->gameObject().layer == eng::Layers::index("Water Collide"))
        return std::nullopt;
    return BodyPick{collider, body, LocalPoint(*collider, *body, pointer)};
}

eng::Vec2 BodyPick::LocalPoint(const eng::Collider& collider, const eng::RigidBody& body,
                               eng::Vec2 pointer) {
    return body.transform().inverseTransformPoint(collider.closestPoint(pointer));
}

}  // namespace Quillmoor
