#include "ragdoll/stickman.h"

#include "core/services/ignore_collision_between_children.h"
#include "core/settings/settings.h"
#include "engine/animation/animation_player.h"
#include "engine/animation/animator.h"
#include "engine/animation/curve_field.h"
#include "engine/animation/ik/ik_manager.h"
#include "engine/audio/audio_fields.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/time/time.h"
#include "ragdoll/body_part.h"
#include "ragdoll/grabber_view.h"
#include "ragdoll/hands/arm.h"
#include "ragdoll/pose/rotate_to_surface.h"

namespace eng {

template <>
struct FieldCodec<Quillmoor::PoseProperty> {
    static json save(const Quillmoor::PoseProperty& p, const FieldWriteContext& ctx) {
        return {{"Transform", FieldCodec<Ref<GameObject>>::save(p.Transform, ctx)},
                {"LocalX", p.LocalX},
                {"LocalY", p.LocalY},
                {"LocalRotationZ", p.LocalRotationZ}};
    }
    static void load(Quillmoor::PoseProperty& p, const json& j, const FieldReadContext& ctx) {
        if (!j.is_object()) detail::fieldTypeError("a pose transform's rest values", j);
        if (j.contains("Transform"))
            FieldCodec<Ref<GameObject>>::load(p.Transform, j["Transform"], ctx);
        p.LocalX = j.value("LocalX", 0.0f);
        p.LocalY = j.value("LocalY", 0.0f);
        p.LocalRotationZ = j.value("LocalRotationZ", 0.0f);
    }
};

// Every stickman's capture writes a list of these, so without building JSON.
template <>
struct FieldBytes<Quillmoor::PoseProperty> {
    static void write(const Quillmoor::PoseProperty& p, ValueWriter& w) {
        w.map(4);
        w.key("LocalRotationZ");
        w.number(p.LocalRotationZ);
        w.key("LocalX");
        w.number(p.LocalX);
        w.key("LocalY");
        w.number(p.LocalY);
        w.key("Transform");
        FieldBytes<Ref<GameObject>>::write(p.Transform, w);
    }
    static void read(Quillmoor::PoseProperty& p, ValueReader& r) {
        if (r.map() != 4) r.mismatch("a pose transform's rest values");
        r.key("LocalRotationZ");
        p.LocalRotationZ = static_cast<float>(r.number());
        r.key("LocalX");
        p.LocalX = static_cast<float>(r.number());
        r.key("LocalY");
        p.LocalY = static_cast<float>(r.number());
        r.key("Transform");
        FieldBytes<Ref<GameObject>>::read(p.Transform, r);
    }
};

}  // namespace eng

namespace Quillmoor {

QM_COMPONENT_TYPE(
    Stickman, eng::ExecutionOrder::Default, f("IsImmortal", &Stickman::IsImmortal);
    f("IsDead", &Stickman::IsDead); f("IsGrabbedByTool", &Stickman::IsGrabbedByTool);
    f("StickmansGrabbedBy", &Stickman::StickmansGrabbedBy);
    f("IsTurnedToLeft", &Stickman::IsTurnedToLeft);
    f("IsDrivingVehicle", &Stickman::IsDrivingVehicle); f("HasEmptyPose", &Stickman::HasEmptyPose);
    f("_turnOnStart", &Stickman::_turnOnStart); f("_assembled", &Stickman::_assembled);
    f("OriginalScale", &Stickman::OriginalScale); f("AllBodyParts", &Stickman::AllBodyParts);
    f("ConnectedBodyParts", &Stickman::ConnectedBodyParts);
    f("BackArmParts", &Stickman::BackArmParts); f("FrontArmParts", &Stickman::FrontArmParts);
    f("BackLegParts", &Stickman::BackLegParts); f("FrontLegParts", &Stickman::FrontLegParts);
    f("_hipsJointBreaker", &Stickman::_hipsJointBreaker);
    f("_navelJointBreaker", &Stickman::_navelJointBreaker);
    f("_chestJointBreaker", &Stickman::_chestJointBreaker);
    f("HipsRigidbody", &Stickman::HipsRigidbody); f("Head", &Stickman::Head);
    f("Eye", &Stickman::Eye);
    f("_ignoreCollisionBetweenChildren", &Stickman::_ignoreCollisionBetweenChildren);
    f("_frontFoot", &Stickman::_frontFoot); f("_backFoot", &Stickman::_backFoot);
    f("_frontHand", &Stickman::_frontHand); f("_backHand", &Stickman::_backHand);
    f("Arms", &Stickman::Arms); f("BackArm", &Stickman::BackArm);
    f("FrontArm", &Stickman::FrontArm);
    f("_initialAmountOfBlood", &Stickman::_initialAmountOfBlood);
    f("CurrentBlood", &Stickman::CurrentBlood);
    f("_bleedingTemplate", &Stickman::_bleedingTemplate);
    f("_bloodBurstTemplate", &Stickman::_bloodBurstTemplate);
    f("HandheldTargetJointMaxForce", &Stickman::HandheldTargetJointMaxForce);
    f("HandheldTargetJointFrequency", &Stickman::HandheldTargetJointFrequency);
    f("HandheldTargetJointDampingRatio", &Stickman::HandheldTargetJointDampingRatio);
    f("ThrowingHandheldTargetJointMaxForce", &Stickman::ThrowingHandheldTargetJointMaxForce);
    f("ThrowingHandheldTargetJointFrequency", &Stickman::ThrowingHandheldTargetJointFrequency);
    f("ThrowingHandheldTargetJointDampingRatio",
      &Stickman::ThrowingHandheldTargetJointDampingRatio);
    f("OneHandedDistanceFromShoulder", &Stickman::OneHandedDistanceFromShoulder);
    f("TwoHandedDistanceFromShoulder", &Stickman::TwoHandedDistanceFromShoulder);
    f("AimingSpeed", &Stickman::AimingSpeed);
    f("HandheldRotationSpeedWhenAiming", &Stickman::HandheldRotationSpeedWhenAiming);
    f("ThrowingSpeed", &Stickman::ThrowingSpeed); f("ThrowSound", &Stickman::ThrowSound);
    f("_pose", &Stickman::_pose); f("PoseInfluence", &Stickman::PoseInfluence);
    f("_influenceChangeSpeed", &Stickman::_influenceChangeSpeed);
    f("_rotationTowardsPoseCurve", &Stickman::_rotationTowardsPoseCurve);
    f("_rotationTowardsPoseProgress", &Stickman::_rotationTowardsPoseProgress);
    f("_poseProgressIncreaseMultiplier", &Stickman::_poseProgressIncreaseMultiplier);
    f("_poseProgressDecreaseMultiplier", &Stickman::_poseProgressDecreaseMultiplier);
    f.property("_stabilizerLayerMask", &Stickman::stabilizerLayers, &Stickman::setStabilizerLayers);
    f("_stabilizerRayDistance", &Stickman::_stabilizerRayDistance);
    f("OriginalRayDistance", &Stickman::OriginalRayDistance);
    f("_surfaceAngleLimit", &Stickman::_surfaceAngleLimit);
    f("_poseRotationSpeed", &Stickman::_poseRotationSpeed);
    f("RotatePoseToSurface", &Stickman::RotatePoseToSurface);
    f("RotatePoseToHipsOrNonTornOffPart", &Stickman::RotatePoseToHipsOrNonTornOffPart);
    f("PoseMovesAndRotatesWithBody", &Stickman::PoseMovesAndRotatesWithBody);
    f("_defaultPoseProperties", &Stickman::_defaultPoseProperties);
    f("_ikManager", &Stickman::_ikManager); f("IKs", &Stickman::IKs);
    f("_animation", &Stickman::_animation); f("_animator", &Stickman::_animator);
    f("_animatorStatesNames", &Stickman::_animatorStatesNames);
    f("currentStateIndex", &Stickman::currentStateIndex));

std::vector<std::string> Stickman::stabilizerLayers() const {
    std::vector<std::string> names;
    for (int i = 0; i < eng::Layers::kMax; ++i)
        if ((_stabilizerLayerMask >> i) & 1u && !eng::Layers::name(i).empty())
            names.push_back(eng::Layers::name(i));
    return names;
}

void Stickman::setStabilizerLayers(std::vector<std::string> names) {
    _stabilizerLayerMask = eng::Layers::mask(names);
}

void Stickman::Die() {
    if (IsDead) return;
    IsDead = true;
    HasDied.raise();
}

eng::Transform* Stickman::GetTorsoTransformThatIsNotTornOff() const {
    for (const auto* segment : {&_hipsJointBreaker, &_navelJointBreaker, &_chestJointBreaker})
        if (BodyPart* part = segment->get(); part && !part->IsTornOff) return &part->transform();
    return nullptr;
}

void Stickman::IgnoreCollisionWith(eng::GameObject& other) {
    if (auto* ignoring = _ignoreCollisionBetweenChildren.get())
        ignoring->IgnoreCollisionWith(other);
}

void Stickman::UnIgnoreCollisionWith(eng::GameObject& other) {
    if (auto* ignoring = _ignoreCollisionBetweenChildren.get())
        ignoring->UnIgnoreCollisionWith(other);
}

void Stickman::onFirstFrame() {
    if (_turnOnStart) Flip();
    UpdateHasEmptyPose();
}

void Stickman::onUpdate() {
    if (IsDead) return;
    askForSkeleton();
    refreshBlood();
    limpDraggedLimb();
    placePoseOnTorso();
}

// Added up again only after some part's blood or some character's parts
// changed: most frames nobody bleeds, and the parts lie all over memory.
void Stickman::refreshBlood() {
    if (_bloodAddedUpAt != BodyPart::BloodChanges()) {
        float sum = 0;
        for (const auto& part : ConnectedBodyParts)
            if (BodyPart* p = part.get()) sum += p->BloodLeft();
        CurrentBlood = sum;
        _bloodAddedUpAt = BodyPart::BloodChanges();
    }
    if (CurrentBlood <= 0 && !IsImmortal) Die();
}

void Stickman::limpDraggedLimb() {
    if (!IsGrabbedByTool || !GrabberView::GrabbedObject) return;
    eng::GameObject* held = GrabberView::GrabbedObject();
    BodyPart* grabbed = held ? held->getComponent<BodyPart>() : nullptr;
    if (!grabbed) return;
    float loss = 10 * _influenceChangeSpeed * eng::Time::deltaTime();
    for (const auto* limb : {&BackArmParts, &FrontArmParts, &BackLegParts, &FrontLegParts}) {
        bool holdsGrabbed = false;
        for (const auto& part : *limb) holdsGrabbed = holdsGrabbed || part.get() == grabbed;
        if (!holdsGrabbed) continue;
        for (const auto& part : *limb)
            if (BodyPart* p = part.get()) p->Influence = eng::clamp01(p->Influence - loss);
    }
}

namespace {
// The walk's line and the pose's, where Transform keeps them first.
constexpr std::size_t kBoneBytes = 2 * eng::kCacheLine;

void addTransform(const eng::Transform& t, std::size_t bytes, eng::MemoryHints& hints) {
    hints.add(&t, bytes);
    const auto& children = t.children();
    if (!children.empty()) hints.add(children.data(), children.size() * sizeof(children[0]));
}
}  // namespace

// The placing below walks the skeleton level by level and the parts then read
// the bones they follow: asked for at once, these arrive while the blood is
// counted. Of a bone only its pose is read, not the object around it; the
// solvers' handles are left out, read only by posimations.
void Stickman::askForSkeleton() {
    if (_skeletonMemory.empty())
        if (const eng::GameObject* pose = _pose.get()) {
            addTransform(pose->transform(), sizeof(eng::Transform), _skeletonMemory);
            for (const auto& part : AllBodyParts)
                if (const BodyPart* p = part.get())
                    if (const eng::GameObject* bone = p->_reference.get())
                        addTransform(bone->transform(), kBoneBytes, _skeletonMemory);
        }
    _skeletonMemory.ask();
}

// Steps 4-6 of the frame: the skeleton rides on the torso so the pose is
// always read relative to where the body is.
void Stickman::placePoseOnTorso() {
    eng::GameObject* pose = _pose.get();
    if (!pose) return;
    pose->setActive(!IsDead);
    eng::Transform* torso = GetTorsoTransformThatIsNotTornOff();
    if (!torso) {
        pose->setActive(false);
        return;
    }
    eng::Transform& skeleton = pose->transform();
    // Neither moved since the last placing: each write would disturb the whole skeleton.
    bool placed = torso->worldVersion() == _placedTorsoVersion &&
                  skeleton.worldVersion() == _placedPoseVersion;
    if (PoseMovesAndRotatesWithBody && !placed) {
        const eng::Vec3 at{torso->position().xy(), skeleton.position().z};
        if (RotatePoseToHipsOrNonTornOffPart)
            skeleton.setPositionAndRotation(at, torso->rotation());
        else
            skeleton.setPosition(at);
        _placedTorsoVersion = torso->worldVersion();
        _placedPoseVersion = skeleton.worldVersion();
    }
    if (RotatePoseToSurface) BalancePoseOnSurface();
}

}  // namespace Quillmoor
