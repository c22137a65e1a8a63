#include "ragdoll/pose/rotate_to_surface.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"
#include "ragdoll/body_part.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(
    RotateToSurface, eng::ExecutionOrder::SurfaceAlignment,
    f("_maxAngle", &RotateToSurface::_maxAngle)("_rayDistance", &RotateToSurface::_rayDistance)(
        "IsHand", &RotateToSurface::IsHand)("IsTouchingOtherHuman",
                                            &RotateToSurface::IsTouchingOtherHuman)(
        "IsTouchingSomething", &RotateToSurface::IsTouchingSomething)(
        "_rigidbody2D", &RotateToSurface::_rigidbody2D)("BodyPart", &RotateToSurface::BodyPart)(
        "_surfacesColliders", &RotateToSurface::_surfacesColliders)("_creature",
                                                                    &RotateToSurface::_creature));

namespace {
bool isStickmanBody(const eng::RigidBody* body) {
    return body && body->gameObject().tag == "Stickman";
}
}  // namespace

float SurfaceAngle(eng::Vec2 normal) {
    return std::atan2(-normal.x, normal.y) * eng::kRad2Deg;
}

namespace {
// The probe starts inside a part of the character, which it must not report.
template <class Cast>
auto castPastCharacter(const Stickman* character, Cast&& cast) {
    eng::PhysicsWorld* world = eng::PhysicsWorld::current();
    bool startInColliders = world->queriesStartInColliders;
    world->queriesStartInColliders = false;
    auto hits = cast(*world, character ? &character->transform() : nullptr);
    world->queriesStartInColliders = startInColliders;
    return hits;
}
}  // namespace

std::vector<eng::RaycastHit> RaycastAllDownPastCharacter(eng::Vec2 origin, float distance,
                                                         unsigned layerMask,
                                                         const Stickman* character) {
    if (!eng::PhysicsWorld::current()) return {};
    return castPastCharacter(character, [&](eng::PhysicsWorld& w, const eng::Transform* own) {
        return w.raycastAll(origin, {0, -1}, distance, layerMask, own);
    });
}

eng::RaycastHit RaycastDownPastCharacter(eng::Vec2 origin, float distance, unsigned layerMask,
                                         const Stickman* character) {
    if (!eng::PhysicsWorld::current()) return {};
    return castPastCharacter(character, [&](eng::PhysicsWorld& w, const eng::Transform* own) {
        return w.raycast(origin, {0, -1}, distance, layerMask, own);
    });
}

void RotateToSurface::onCreated() {
    _rigidbody2D = getComponent<eng::RigidBody>();
    BodyPart = getComponent<Quillmoor::BodyPart>();
    if (!_creature) _creature = gameObject().getComponentInParent<Stickman>();
}

void RotateToSurface::onContactBegin(const eng::Collision& collision) {
    if (isStickmanBody(collision.otherRigidBody)) IsTouchingOtherHuman = true;
    eng::Ref<eng::Collider> other = collision.otherCollider;
    if (other && std::find(_surfacesColliders.begin(), _surfacesColliders.end(), other) ==
                     _surfacesColliders.end())
        _surfacesColliders.push_back(other);
}

void RotateToSurface::onContactEnd(const eng::Collision& collision) {
    if (isStickmanBody(collision.otherRigidBody)) IsTouchingOtherHuman = false;
    eng::Ref<eng::Collider> other = collision.otherCollider;
    std::erase(_surfacesColliders, other);
}

bool RotateToSurface::mayAlign(const Stickman& s, const Quillmoor::BodyPart& part) const {
    return !IsHand && !part.IsBroken && !s.IsGrabbedByTool && s.StickmansGrabbedBy.empty() &&
           IsTouchingSomething;
}

void RotateToSurface::onPhysicsStep() {
    // Touching nothing, it neither reports support nor aligns, whatever state
    // the character and the part are in: most hands, most steps.
    if (_surfacesColliders.empty()) {
        IsTouchingSomething = false;
        return;
    }
    // Each reference is looked up once: the sensor runs for every foot and hand each step.
    Stickman* s = _creature.get();
    Quillmoor::BodyPart* part = BodyPart.get();
    if (!s || !part || s->IsDead || part->DisconnectedFromHead || part->IsTornOff) {
        IsTouchingSomething = false;
        return;
    }
    // A collider destroyed while touching sends no end.
    std::erase_if(_surfacesColliders, [](const eng::Ref<eng::Collider>& c) { return !c; });
    IsTouchingSomething = !_surfacesColliders.empty();
    // Probed here, where it is used, and only when it is: between steps the
    // bodies stand still, and queries made among the frame's moves of other
    // transforms would each have the physics catch up first.
    if (!mayAlign(*s, *part)) return;
    eng::RigidBody* body = _rigidbody2D.get();
    if (!body) return;
    raycastHit =
        RaycastDownPastCharacter(transform().position().xy(), _rayDistance, eng::Layers::kAll, s);
    if (!raycastHit) return;
    float a = SurfaceAngle(raycastHit.normal);
    if (-_maxAngle < a && a < _maxAngle) body->moveRotation(a);
}

}  // namespace Quillmoor
