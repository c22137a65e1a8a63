// Putting a character together when it is created.
#include "core/services/ignore_collision_between_children.h"
#include "core/settings/settings.h"
#include "engine/animation/animation_player.h"
#include "engine/animation/animator.h"
#include "engine/animation/ik/ik_manager.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/util/random.h"
#include "ragdoll/body_part.h"
#include "ragdoll/hands/arm.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {

namespace {

void recordRestPose(eng::Transform& t, std::vector<PoseProperty>& out) {
    eng::Vec3 p = t.localPosition();
    out.push_back({&t.gameObject(), p.x, p.y, t.localRotation()});
    for (eng::Transform* child : t.children()) recordRestPose(*child, out);
}

}  // namespace

void Stickman::onCreated() {
    if (eng::GameObject* eye = Eye.get()) eye->setActive(Settings::StickmansHaveEyes.on());
    // A stickman rebuilt from a saved room keeps its pose, size, blood and parts.
    if (!_assembled) {
        recordDefaultPose();
        collectSolverHandles();
    }
    if (BodyPart* hips = _hipsJointBreaker.get(); hips && !HipsRigidbody)
        HipsRigidbody = hips->getComponent<eng::RigidBody>();
    if (auto* ignoring = getComponent<IgnoreCollisionBetweenChildren>())
        _ignoreCollisionBetweenChildren = ignoring;
    collectAnimatorStates();
    if (_assembled) return;
    if (eng::RigidBody* hips = HipsRigidbody.get())
        OriginalScale = hips->transform().lossyScale().sqrMagnitude();
    StickmansGrabbedBy.clear();
    _initialAmountOfBlood = Settings::HumanInitialBloodAmount;
    collectBodyParts();
    shareBloodBySpriteArea();
    pickRandomSize();
    OriginalRayDistance = _stabilizerRayDistance;
    pivotPelvisAtNavel();
    _assembled = true;
}

void Stickman::recordDefaultPose() {
    _defaultPoseProperties.clear();
    IKs.clear();
    eng::GameObject* pose = _pose.get();
    if (!pose) return;
    recordRestPose(pose->transform(), _defaultPoseProperties);
    if (eng::Transform* hips = pose->transform().find("Hips")) IKs.push_back(&hips->gameObject());
}

// The posimation handles after the hips: each solver's transform, in the
// manager's order. The players are the template's, or the first found below.
void Stickman::collectSolverHandles() {
    if (!_ikManager) _ikManager = gameObject().getComponentInChildren<eng::IKManager2D>(true);
    if (!_animation) _animation = gameObject().getComponentInChildren<eng::AnimationPlayer>(true);
    if (!_animator) _animator = gameObject().getComponentInChildren<eng::Animator>(true);
    if (eng::IKManager2D* ik = _ikManager.get())
        for (const auto& solver : ik->solvers)
            if (solver) IKs.push_back(&solver->gameObject());
}

// The children are not yet active while the root is being created, so the
// searches of the assembly take inactive objects too.
void Stickman::collectBodyParts() {
    Arms.clear();
    for (Arm* arm : gameObject().getComponentsInChildren<Arm>(true)) Arms.push_back(arm);
    AllBodyParts.clear();
    for (BodyPart* part : gameObject().getComponentsInChildren<BodyPart>(true))
        AllBodyParts.push_back(part);
    ConnectedBodyParts = AllBodyParts;
}

// Bigger parts hold more blood: a part with the average sprite of 1/16 square
// unit gets an even share of the settings' amount.
void Stickman::shareBloodBySpriteArea() {
    const float n = static_cast<float>(AllBodyParts.size());
    float total = 0;
    for (const auto& ref : AllBodyParts) {
        BodyPart* part = ref.get();
        auto* sprite = part->gameObject().getComponentInChildren<eng::SpriteRenderer>(true);
        eng::Vec2 size = sprite ? sprite->bounds().size() : eng::Vec2{};
        float share = _initialAmountOfBlood / n * (size.x * size.y) * 16;
        part->_initialAmountOfBlood = share;
        part->SetBlood(share);
        total += share;
    }
    _initialAmountOfBlood = total;
}

void Stickman::pickRandomSize() {
    eng::Transform& t = transform();
    eng::Vec3 s = t.localScale();
    float tallest = eng::Random::range(s.y, s.y + 0.25f);
    float size = eng::Random::range(s.x, tallest);
    t.setLocalScale({size, size, s.z});
}

// The hips and the navel turn about one point, so the lower torso does not
// fold on itself. When the hips is the root part its first joint below is the
// navel's own, and there is nothing to move.
void Stickman::pivotPelvisAtNavel() {
    BodyPart* hips = _hipsJointBreaker.get();
    BodyPart* navel = _navelJointBreaker.get();
    if (!hips || !navel) return;
    auto* hipsJoint = hips->gameObject().getComponentInChildren<eng::HingeJoint>(true);
    auto* navelJoint = navel->gameObject().getComponentInChildren<eng::HingeJoint>(true);
    if (!hipsJoint || !navelJoint || hipsJoint == navelJoint) return;
    eng::Vec2 pivot = navelJoint->transform().transformPoint(navelJoint->anchor());
    hipsJoint->setAutoConfigureConnectedAnchor(false);
    hipsJoint->setAnchor(hipsJoint->transform().inverseTransformPoint(pivot));
    hipsJoint->setConnectedAnchor(navel->transform().inverseTransformPoint(pivot));
}

}  // namespace Quillmoor
