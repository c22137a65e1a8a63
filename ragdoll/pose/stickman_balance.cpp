// The stabiliser: keeps the pose skeleton upright on the surface under it
// while the character is supported.
#include <cmath>

#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/component_type.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/util/prefetch.h"
#include "ragdoll/body_part.h"
#include "ragdoll/pose/rotate_to_surface.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {

namespace {
bool touches(const eng::Ref<RotateToSurface>& sensor) {
    const RotateToSurface* s = sensor.get();
    return s && s->IsTouchingSomething;
}

// Ghosted objects (the ghost tool's marker in the parents) are passed through.
bool isGhosted(const eng::Collider& collider) {
    static const eng::ComponentType* marker = eng::ComponentRegistry::find("IsGhostBool");
    if (!marker) return false;
    for (eng::Transform* t = &collider.gameObject().transform(); t; t = t->parent())
        for (eng::Component* c : t->gameObject().getComponents<eng::Component>())
            if (&c->type() == marker) return true;
    return false;
}
}  // namespace

void Stickman::BalancePoseOnSurface() {
    eng::GameObject* pose = _pose.get();
    if (!pose) return;
    bool supported =
        touches(_frontFoot) || touches(_backFoot) || touches(_frontHand) || touches(_backHand);
    float dt = eng::Time::deltaTime();
    _rotationTowardsPoseProgress +=
        supported ? _poseProgressIncreaseMultiplier * dt : -_poseProgressDecreaseMultiplier * dt;
    _rotationTowardsPoseProgress = eng::clamp01(_rotationTowardsPoseProgress);
    if (eng::RigidBody* hips = HipsRigidbody.get(); hips && OriginalScale > 0)
        _stabilizerRayDistance =
            OriginalRayDistance * (hips->transform().lossyScale().sqrMagnitude() / OriginalScale);
    bool hipsOff = _hipsJointBreaker && _hipsJointBreaker->IsTornOff;
    float length = hipsOff ? _stabilizerRayDistance / 2 : _stabilizerRayDistance;

    eng::Transform& skeleton = pose->transform();
    // The curve's keys lie apart from the character: they come while the ray is cast.
    eng::prefetch(_rotationTowardsPoseCurve.keys().data());
    // The character's own limbs are not ground to stand on.
    auto hits =
        RaycastAllDownPastCharacter(skeleton.position().xy(), length, _stabilizerLayerMask, this);
    for (const eng::RaycastHit& hit : hits) {
        const eng::Collider* c = hit.collider.get();
        if (!c || isGhosted(*c)) continue;
        float a = SurfaceAngle(hit.normal);
        if (a < 0) a += 360;
        if (!(a < _surfaceAngleLimit || 360 - a < _surfaceAngleLimit)) continue;
        float m =
            _rotationTowardsPoseCurve.evaluate(_rotationTowardsPoseProgress) * _poseRotationSpeed;
        skeleton.setRotation(eng::moveTowardsAngle(skeleton.rotation(), a, m));
        return;
    }
}

}  // namespace Quillmoor
