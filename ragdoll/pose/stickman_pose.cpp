// The pose operations of a stickman: named poses from the animator,
// posimations through the clip player and inverse kinematics, resets, and the
// timed knockout and forced-influence states.
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_player.h"
#include "engine/animation/animator.h"
#include "engine/animation/ik/ik_manager.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"
#include "ragdoll/body_part.h"
#include "ragdoll/pose/posimation_clips.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {

namespace {
constexpr const char* kEmptyPose = "Empty";

eng::Transform* findInTree(eng::Transform& t, const std::string& name) {
    if (t.gameObject().name == name) return &t;
    for (eng::Transform* child : t.children())
        if (eng::Transform* found = findInTree(*child, name)) return found;
    return nullptr;
}
}  // namespace

void Stickman::UpdateHasEmptyPose() {
    eng::AnimationPlayer* player = _animation.get();
    HasEmptyPose =
        _animator && _animator->isInState(kEmptyPose, 0) && !(player && player->enabled());
}

void Stickman::collectAnimatorStates() {
    _animatorStatesNames = {kEmptyPose};
    if (eng::Animator* a = _animator.get())
        for (const std::string& name : a->clipNames()) _animatorStatesNames.push_back(name);
}

void Stickman::PlayPose(const std::string& stateName) {
    StopPosimation();
    RotatePoseToSurface = true;
    RotatePoseToHipsOrNonTornOffPart = true;
    if (eng::Animator* a = _animator.get()) a->play(stateName, 0, 0);
    UpdateHasEmptyPose();
}

void Stickman::ApplyPose(const std::string& stateName, float animationTime) {
    PlayPose(stateName);
    eng::Animator* a = _animator.get();
    eng::GameObject* pose = _pose.get();
    if (a) {
        a->playInFixedTime(stateName, 0, animationTime);
        a->update(0);  // the skeleton takes the pose now, not after this frame
    }
    if (pose)
        for (const auto& part : ConnectedBodyParts)
            if (part && part->RigidBody)
                if (eng::Transform* t = findInTree(pose->transform(), part->gameObject().name))
                    part->RigidBody->setRotation(t->rotation());
    UpdateHasEmptyPose();
}

void Stickman::ResetPose() {
    for (const PoseProperty& p : _defaultPoseProperties)
        if (eng::GameObject* o = p.Transform.get()) {
            o->transform().setLocalPosition({p.LocalX, p.LocalY, 0});
            o->transform().setLocalRotation(p.LocalRotationZ);
        }
    UpdateHasEmptyPose();
}

void Stickman::stepPose(int by) {
    int n = static_cast<int>(_animatorStatesNames.size());
    if (n == 0) return;
    currentStateIndex = ((currentStateIndex + by) % n + n) % n;
    if (eng::Animator* a = _animator.get()) a->play(_animatorStatesNames[currentStateIndex]);
    UpdateHasEmptyPose();
}

void Stickman::NextPose() {
    stepPose(1);
}

void Stickman::PreviousPose() {
    stepPose(-1);
}

void Stickman::PlayPosimation(const std::string& fileName) {
    eng::AnimationPlayer* player = _animation.get();
    if (!player) return;
    std::vector<eng::Transform*> handles;
    for (const auto& h : IKs)
        if (h) handles.push_back(&h->transform());
    // Read first, so a bad file leaves the character as it was.
    std::shared_ptr<eng::AnimationClip> clip = PosimationClips::Read(fileName, handles);
    if (eng::Animator* a = _animator.get()) a->setEnabled(false);
    if (eng::IKManager2D* ik = _ikManager.get()) ik->setEnabled(true);
    player->setEnabled(true);
    if (player->clip()) player->removeClip(player->clipName());
    clip->makeRotationsContinuous();
    player->addClip(clip, clip->name);
    player->play(clip->name);
    RotatePoseToHipsOrNonTornOffPart = false;
    UpdateHasEmptyPose();
}

void Stickman::StopPosimation() {
    if (eng::AnimationPlayer* player = _animation.get()) player->setEnabled(false);
    if (eng::Animator* a = _animator.get()) a->setEnabled(true);
    if (eng::IKManager2D* ik = _ikManager.get()) ik->setEnabled(false);
    HasEmptyPose = _animator && _animator->isInState(kEmptyPose, 0);
}

void Stickman::Knockout(float time) {
    stopAllRoutines();
    startRoutine(KnockoutRoutine(time));
}

void Stickman::TemporaryForceInfluence(float time, float influence, bool playEmptyPose) {
    stopAllRoutines();
    startRoutine(ForceInfluenceRoutine(time, influence, playEmptyPose));
}

eng::Routine Stickman::KnockoutRoutine(float time) {
    for (const auto& part : ConnectedBodyParts)
        if (part) part->CopyPoseReferenceRotation = false;
    PlayPose(kEmptyPose);
    co_await eng::WaitSeconds(time);
    for (const auto& part : ConnectedBodyParts)
        if (part) {
            part->Influence = 0;
            part->CopyPoseReferenceRotation = true;
        }
}

eng::Routine Stickman::ForceInfluenceRoutine(float time, float influence, bool playEmptyPose) {
    for (const auto& part : ConnectedBodyParts)
        if (part) {
            part->HasForcedInfluence = true;
            part->ForcedInfluence = influence;
        }
    if (playEmptyPose) PlayPose(kEmptyPose);
    co_await eng::WaitSeconds(time);
    for (const auto& part : ConnectedBodyParts)
        if (part) part->HasForcedInfluence = false;
}

}  // namespace Quillmoor
