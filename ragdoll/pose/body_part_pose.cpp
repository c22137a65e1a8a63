// How a body part follows the pose skeleton: its influence, its rotation
// target each frame and the rotation move of each physics step.
#include <cmath>

#include "core/settings/settings.h"
#include "engine/physics/rigid_body.h"
#include "engine/time/time.h"
#include "ragdoll/body_part.h"
#include "ragdoll/pose/holding.h"
#include "ragdoll/pose/rotate_to_surface.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {

namespace {
bool touches(const eng::Ref<RotateToSurface>& sensor) {
    const RotateToSurface* s = sensor.get();
    return s && s->IsTouchingSomething;
}
float moveTowards(float from, float to, float maxStep) {
    if (std::fabs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}
}  // namespace

void BodyPart::UpdateInfluence(Quillmoor::Stickman* s) {
    float dt = eng::Time::deltaTime();
    if (s && !DisconnectedFromHead) {
        float share = _initialAmountOfBlood > 0 ? _blood / _initialAmountOfBlood : 0;
        float target = s->PoseInfluence * share;
        float step = s->_influenceChangeSpeed * dt;
        if (touches(s->_frontFoot) || touches(s->_backFoot)) {
            Influence = moveTowards(Influence, target, step);
        } else if (IsHeldBySomeone(*s)) {
            if (Influence > Settings::BodyPartMovementWhenGrabbed) Influence -= step;
        } else if (touches(s->_frontHand) || touches(s->_backHand)) {
            Influence = moveTowards(Influence, target, step);
        }
    } else if (DisconnectedFromHead && Influence > 0) {
        _losingInfluenceTimer -= dt;
        float left = _losingInfluenceTime > 0 ? _losingInfluenceTimer / _losingInfluenceTime : 0;
        Influence *= _losingInfluenceCurve.evaluate(left);
    }
    Influence = eng::clamp01(Influence);
}

// The body, the character and the reference when the part follows its pose,
// each looked up once by the caller. The part's own fields decide first,
// before the memory of the others is read.
BodyPart::PoseFollowing BodyPart::poseFollowing(const Quillmoor::Stickman* s, eng::RigidBody* body,
                                                eng::GameObject* reference) const {
    if (Influence == 0 || !CopyPoseReferenceRotation || !body || !s || !reference) return {};
    if (!body->simulated() || body->bodyType() == eng::BodyType::Static) return {};
    if (s->HasEmptyPose && !_rotateToEmptyPoseReference) return {};
    if (s->IsDead && !IsTornOff) return {};
    if (const eng::GameObject* pose = s->_pose.get(); pose && !pose->activeInHierarchy()) return {};
    return {body, s, reference};
}

bool BodyPart::FollowsPose() const {
    return poseFollowing(Stickman.get(), RigidBody.get(), _reference.get()).body != nullptr;
}

void BodyPart::UpdateRotationTarget(const Quillmoor::Stickman* owner, eng::RigidBody* body,
                                    eng::GameObject* reference) {
    PoseFollowing following = poseFollowing(owner, body, reference);
    if (!following.body) return;
    float strength = HasForcedInfluence ? ForcedInfluence : Influence;
    if (IsBroken) strength *= Settings::BodyPartMovementWhenJointIsBroken;
    float offset = following.stickman->IsTurnedToLeft ? -AngleOffset : AngleOffset;
    ReferenceAngle = following.reference->transform().rotation() + offset;
    float rotation = following.body->rotation();
    float d = ReferenceAngle - rotation;
    // Nearly always within a turn already, where the remainder is the angle itself.
    if (!(std::fabs(d) < 360)) d = std::fmod(d, 360.0f);
    if (d < 0) d += 360;
    if (d > 180) d -= 360;
    Lerp = rotation + eng::clamp01(strength) * d;
}

void BodyPart::onPhysicsStep() {
    PoseFollowing following = poseFollowing(Stickman.get(), RigidBody.get(), _reference.get());
    if (!following.body) return;
    following.body->moveRotation(Lerp);
    if (MovePositionToReference)
        following.body->movePosition(following.reference->transform().position().xy());
}

}  // namespace Quillmoor
