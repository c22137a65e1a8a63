#include "ragdoll/body_part.h"

#include "core/settings/settings.h"
#include "effects/blood/blood.h"
#include "effects/wounds/layer_disclosure.h"
#include "engine/animation/curve_field.h"
#include "engine/audio/audio_fields.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"
#include "engine/util/prefetch.h"
#include "ragdoll/stickman.h"

namespace eng {

template <>
struct FieldCodec<Quillmoor::AngleLimits> {
    static json save(const Quillmoor::AngleLimits& l, const FieldWriteContext&) {
        return json::array({l.min, l.max});
    }
    static void load(Quillmoor::AngleLimits& l, const json& j, const FieldReadContext&) {
        float f[2]{};
        detail::loadFloats<2>(f, j, "a lower and an upper angle");
        l = {f[0], f[1]};
    }
};

template <>
struct FieldBytes<Quillmoor::AngleLimits> {
    static void write(const Quillmoor::AngleLimits& l, ValueWriter& w) {
        float f[2]{l.min, l.max};
        w.floats(f, 2);
    }
    static void read(Quillmoor::AngleLimits& l, ValueReader& r) {
        float f[2]{};
        if (r.floats(f, 2, "a lower and an upper angle") != 2) r.mismatch("two angles");
        l = {f[0], f[1]};
    }
};

}  // namespace eng

namespace Quillmoor {

QM_COMPONENT_TYPE(
    BodyPart, eng::ExecutionOrder::Default,
    f("IsJointBusyRotating", &BodyPart::IsJointBusyRotating);
    f("Stickman", &BodyPart::Stickman);
    f("RootBodyPartsTransform", &BodyPart::RootBodyPartsTransform);
    f("AngleOffset", &BodyPart::AngleOffset); f("IsVital", &BodyPart::IsVital);
    f("SetNewLimitsOnBreak", &BodyPart::SetNewLimitsOnBreak);
    f("HasForcedInfluence", &BodyPart::HasForcedInfluence);
    f("ForcedInfluence", &BodyPart::ForcedInfluence); f("Influence", &BodyPart::Influence);
    f("_losingInfluenceTime", &BodyPart::_losingInfluenceTime);
    f("_losingInfluenceTimer", &BodyPart::_losingInfluenceTimer);
    f("_losingInfluenceCurve", &BodyPart::_losingInfluenceCurve);
    f("_reference", &BodyPart::_reference);
    f("_rotateToEmptyPoseReference", &BodyPart::_rotateToEmptyPoseReference);
    f("CopyPoseReferenceRotation", &BodyPart::CopyPoseReferenceRotation);
    f("IsBroken", &BodyPart::IsBroken); f("IsBreakable", &BodyPart::IsBreakable);
    f("_boneAngleFault", &BodyPart::_boneAngleFault);
    f("_boneBreakSounds", &BodyPart::_boneBreakSounds); f("IsTornOff", &BodyPart::IsTornOff);
    f("DisconnectedFromHead", &BodyPart::DisconnectedFromHead);
    f("_tearOffLimit", &BodyPart::_tearOffLimit);
    f("_tearOffLimitOverrideMultiplier", &BodyPart::_tearOffLimitOverrideMultiplier);
    f("_limbTearOffSound", &BodyPart::_limbTearOffSound);
    f("_jointBreakerToTearOffOnTearOff", &BodyPart::_jointBreakerToTearOffOnTearOff);
    f("_rotationCopycatsToDisableOnTearOff", &BodyPart::_rotationCopycatsToDisableOnTearOff);
    f("_bodyPartsToMoveOutsideOfParentOnPressureDestroy",
      &BodyPart::_bodyPartsToMoveOutsideOfParentOnPressureDestroy);
    f("_connectedBodyParts", &BodyPart::_connectedBodyParts);
    f("ReferenceAngle", &BodyPart::ReferenceAngle); f("Lerp", &BodyPart::Lerp);
    f("_initialAmountOfBlood", &BodyPart::_initialAmountOfBlood); f("_blood", &BodyPart::_blood);
    f("RigidBody", &BodyPart::RigidBody); f("_hingeJoint", &BodyPart::_hingeJoint);
    f("_jointAnchorPoint", &BodyPart::_jointAnchorPoint);
    f("_initialLimits", &BodyPart::_initialLimits);
    f("MovePositionToReference", &BodyPart::MovePositionToReference);
    f("OpenWounds", &BodyPart::OpenWounds);
    f("_initialTearOffLimit", &BodyPart::_initialTearOffLimit);
    f("InitialLossyScale", &BodyPart::InitialLossyScale);
    f("_layerDisclosure", &BodyPart::_layerDisclosure));

void BodyPart::onCreated() {
    RigidBody = getComponent<eng::RigidBody>();
    _hingeJoint = getComponent<eng::HingeJoint>();
    // A torn-off part rebuilt from a saved room is no longer below its stickman.
    if (!Stickman) Stickman = gameObject().getComponentInParent<Quillmoor::Stickman>();
    _layerDisclosure = getComponent<LayerDisclosure>();
    // Its blood came with its fields, not through SetBlood.
    NoteBloodChanged();
}

void BodyPart::onEnabled() {
    if (LayerDisclosure* disclosure = _layerDisclosure.get())
        disclosure->OnDisclose.add(this, [this](int level, eng::Vec2 point) { Hit(level, point); });
}

void BodyPart::onDisabled() {
    if (LayerDisclosure* disclosure = _layerDisclosure.get()) disclosure->OnDisclose.remove(this);
}

void BodyPart::onFirstFrame() {
    if (Quillmoor::Stickman* owner = Stickman.get())
        _connectedBodyParts = owner->ConnectedBodyParts;
    _tearOffLimit = Settings::Limit(Settings::MinForceNeededToTearOffBodyPart, 100000) *
                    _tearOffLimitOverrideMultiplier;
    if (eng::HingeJoint* joint = _hingeJoint.get()) {
        _jointAnchorPoint = joint->anchor();
        _initialLimits = {joint->lowerAngle(), joint->upperAngle()};
    }
    _losingInfluenceTime = _losingInfluenceTimer = Settings::BodyPartMovementDurationAfterTearOff;
    if (eng::HingeJoint* joint = _hingeJoint.get())
        joint->setBreakForce(Settings::Violence.on() ? _tearOffLimit : eng::kInfinity);
    _initialTearOffLimit = _tearOffLimit;
    InitialLossyScale = transform().lossyScale().sqrMagnitude();
}

void BodyPart::onUpdate() {
    eng::RigidBody* body = RigidBody.get();
    if (!body || !body->simulated()) return;
    // The pose reference is read last, its world pose out of date: asked for
    // now, it arrives while the rest is worked out.
    eng::GameObject* reference = _reference.get();
    if (reference) eng::prefetchLines(&reference->transform(), 2);
    followScaleWithTearOffLimit();
    // A wound whose effect went with the object it stuck in has closed.
    std::erase_if(OpenWounds, [](const eng::Ref<Blood>& wound) { return !wound; });
    if (!OpenWounds.empty())
        LoseBlood(Settings::BloodLossPerSecondFromOpenWound *
                  static_cast<float>(OpenWounds.size()));
    // Only a turn in progress or a bone that can still break is checked, and
    // the latter only while its body moves: a body at rest cannot bend its
    // bones any further. A vital bone's break kills the character, whose
    // handlers may remove anything.
    if (!IsTornOff && (IsJointBusyRotating || (!IsBroken && IsBreakable && body->isAwake())) &&
        checkBone(*body)) {
        body = RigidBody.get();
        reference = _reference.get();
    }
    Quillmoor::Stickman* owner = Stickman.get();
    if (!IsJointBusyRotating) refreshBreakForce(owner);
    UpdateInfluence(owner);
    UpdateRotationTarget(owner, body, reference);
}

// A part grown to twice its size holds on as much harder as its squared scale grew.
void BodyPart::followScaleWithTearOffLimit() {
    if (InitialLossyScale <= 0) return;
    _tearOffLimit = _initialTearOffLimit * (SquaredScale() / InitialLossyScale);
}

float BodyPart::SquaredScale() {
    const std::uint64_t changes = eng::Transform::physicsScaleChanges();
    if (_squaredScaleAsOf == changes) return _squaredScale;
    const eng::Transform& t = transform();
    _squaredScale = t.lossyScale().sqrMagnitude();
    // Only a transform that holds physics users has its scale changes
    // counted; once it does, it always will, so the check need not be
    // repeated while the count stands.
    _squaredScaleAsOf = t.holdsPhysicsUsers() ? changes : kScaleNotCounted;
    return _squaredScale;
}

bool BodyPart::checkBone(eng::RigidBody& body) {
    // The joint's limits lie in memory of their own.
    eng::HingeJoint* joint = _hingeJoint.get();
    if (!joint) return false;
    float lower = joint->lowerAngle(), upper = joint->upperAngle();
    if (IsJointBusyRotating) {
        float angle = joint->jointAngle();
        if (angle <= lower || angle >= upper) return false;
        body.setAngularVelocity(0);
        IsJointBusyRotating = false;
    }
    if (IsBroken || !IsBreakable || !joint->useLimits()) return false;
    // Read only when it can break: the angle comes from both bodies of the joint.
    float angle = joint->jointAngle();
    if (!(angle < lower - _boneAngleFault || angle > upper + _boneAngleFault)) return false;
    Break();
    return true;
}

void BodyPart::refreshBreakForce(const Quillmoor::Stickman* owner) {
    bool unbreakable = !Settings::Violence.on() || characterGuardsThisPart(owner);
    float force = unbreakable ? eng::kInfinity : _tearOffLimit;
    if (force == _breakForceKept && _breakForceAsOf == eng::Joint::breakForceChanges() &&
        _hingeJoint.madeFromSame(_breakForceJoint))
        return;
    eng::HingeJoint* joint = _hingeJoint.get();
    if (!joint) return;
    if (joint->breakForce() != force) joint->setBreakForce(force);
    _breakForceKept = joint->breakForce();
    _breakForceAsOf = eng::Joint::breakForceChanges();
    _breakForceJoint = _hingeJoint;
}

void BodyPart::onJointBreak(eng::Joint& joint) {
    if (&joint == _hingeJoint.get()) TearOff(false);
}

bool BodyPart::characterGuardsThisPart() const {
    return characterGuardsThisPart(Stickman.get());
}

bool BodyPart::characterGuardsThisPart(const Quillmoor::Stickman* owner) const {
    return owner && owner->IsImmortal && !DisconnectedFromHead;
}

bool BodyPart::damageAllowed() const {
    return Settings::Violence.on() && !characterGuardsThisPart();
}

}  // namespace Quillmoor
