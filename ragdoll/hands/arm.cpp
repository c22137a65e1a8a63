#include "ragdoll/hands/arm.h"

#include <cmath>
#include <limits>

#include "core/audio/audio.h"
#include "core/input/input.h"
#include "core/settings/settings.h"
#include "engine/audio/audio_fields.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/target_joint.h"
#include "engine/scene/fields.h"
#include "engine/time/time.h"
#include "engine/util/random.h"
#include "ragdoll/body_part.h"
#include "ragdoll/grabber_view.h"
#include "ragdoll/hands/control_panel_view.h"
#include "ragdoll/hands/hand.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(Arm, eng::ExecutionOrder::Default,
                  f("BodyPart", &Arm::BodyPart)("ShoulderPoint", &Arm::ShoulderPoint)(
                      "IsBackArm", &Arm::IsBackArm)("IsAiming", &Arm::IsAiming)("Hand", &Arm::Hand)(
                      "OtherArm", &Arm::OtherArm)("HasStartedThrowing", &Arm::HasStartedThrowing)(
                      "IsThrowing", &Arm::IsThrowing)("HasReachedShoulder",
                                                      &Arm::HasReachedShoulder)(
                      "_childrenBodyParts", &Arm::_childrenBodyParts)("_stickman", &Arm::_stickman)(
                      "_aimAngle", &Arm::_aimAngle)("_calculatedInaccuracyForNextShot",
                                                    &Arm::_calculatedInaccuracyForNextShot));

namespace {
constexpr float kReachedDistance = 0.1f;
constexpr float kFacingMargin = 0.25f;
constexpr float kThrowForce = 20;

eng::Vec2 moveTowards(eng::Vec2 from, eng::Vec2 to, float maxStep) {
    eng::Vec2 d = to - from;
    float len = d.magnitude();
    return len <= maxStep || len == 0 ? to : from + d * (maxStep / len);
}

// Equal as the platform's approximate float comparison has it.
bool approximately(float a, float b) {
    float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                               8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}
bool approximately(eng::Vec2 a, eng::Vec2 b) {
    return approximately(a.x, b.x) && approximately(a.y, b.y);
}
}  // namespace

void Arm::onCreated() {
    _childrenBodyParts.clear();
    for (auto* part : gameObject().getComponentsInChildren<Quillmoor::BodyPart>(true))
        _childrenBodyParts.emplace_back(part);
    if (!_stickman) _stickman = gameObject().getComponentInParent<Stickman>();
    if (!BodyPart) BodyPart = gameObject().getComponentInParent<Quillmoor::BodyPart>();
}

void Arm::SwitchCopycatsState(bool value) {
    for (const auto& part : _childrenBodyParts)
        if (part) part->CopyPoseReferenceRotation = value;
}

eng::Vec2 Arm::shoulder() const {
    eng::GameObject* s = ShoulderPoint.get();
    return (s ? s->transform() : transform()).position().xy();
}

eng::Vec3 Arm::pointerFromShoulder() const {
    eng::GameObject* s = ShoulderPoint.get();
    return Input::WorldPosition() - (s ? s->transform() : transform()).position();
}

bool Arm::bothHandsHoldTheItem() const {
    Quillmoor::Hand* h = Hand.get();
    Arm* other = OtherArm.get();
    Quillmoor::Hand* otherHand = other ? other->Hand.get() : nullptr;
    return h && otherHand && h->Handheld && otherHand->Handheld == h->Handheld;
}

// What needs no look-up first, then an empty hand, the usual case.
bool Arm::mayAct() const {
    if (Input::IsInputOverUI) return false;
    if (GrabberView::Holds()) return false;
    Quillmoor::Hand* h = Hand.get();
    if (!h || !h->Handheld || !h->HandheldTargetJoint) return false;
    if (!h->BodyPart || h->BodyPart->DisconnectedFromHead) return false;
    if (!Settings::StickmansActSimultaneously.on() &&
        ControlPanelView::ControlledStickman != _stickman.get())
        return false;
    return true;
}

void Arm::onUpdate() {
    if (!mayAct() || !_stickman) return;
    eng::TargetJoint& joint = *Hand->HandheldTargetJoint;
    if (HasStartedThrowing && Input::Down) {
        HasStartedThrowing = false;
        facePointer();
        joint.setEnabled(true);
        IsThrowing = true;
    }
    if (IsThrowing)
        throwItem();
    else if (IsAiming)
        aim();
    else
        startAimingOnPress();
}

void Arm::facePointer() {
    if (eng::Time::deltaTime() <= 0) return;
    Stickman& s = *_stickman;
    float dx = Input::WorldPosition().x - shoulder().x;
    if ((s.IsTurnedToLeft && dx > kFacingMargin) || (!s.IsTurnedToLeft && dx < -kFacingMargin))
        s.Flip();
}

void Arm::throwItem() {
    Stickman& s = *_stickman;
    Quillmoor::Hand& hand = *Hand;
    eng::TargetJoint& joint = *hand.HandheldTargetJoint;
    joint.setMaxForce(s.ThrowingHandheldTargetJointMaxForce);
    joint.setFrequency(s.ThrowingHandheldTargetJointFrequency);
    joint.setDampingRatio(s.ThrowingHandheldTargetJointDampingRatio);
    eng::Vec3 v = pointerFromShoulder();
    float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    eng::Vec2 u = length > 1e-5f ? eng::Vec2{v.x, v.y} / length : eng::Vec2{};
    float step = s.ThrowingSpeed * eng::Time::deltaTime();
    if (!HasReachedShoulder) {
        eng::Vec2 windUp = shoulder() - u;
        joint.setTarget(moveTowards(joint.target(), windUp, step));
        if (eng::distance(joint.target(), windUp) >= kReachedDistance) return;
        HasReachedShoulder = true;
    }
    eng::Vec2 release = shoulder() + u;
    joint.setTarget(moveTowards(joint.target(), release, step));
    if (eng::distance(joint.target(), release) >= kReachedDistance) return;

    eng::Ref<HeldItem> item = hand.Handheld;
    if (item) item->Thrown();
    if (Quillmoor::Hand* other = hand.OtherHand(); other && other->Handheld == item.get()) {
        other->Drop();
        if (OtherArm) OtherArm->HasStartedThrowing = false;
    }
    hand.Drop();
    if (item)
        if (eng::RigidBody* body = item->HeldBody()) body->addForce(u * kThrowForce);
    if (Audio::Instance && s.ThrowSound)
        Audio::Instance->MakeSound(s.ThrowSound, shoulder(), nullptr, 1,
                                   AudioSourcePriority::Collision);
    IsThrowing = HasReachedShoulder = false;
    if (auto* j = hand.HandheldTargetJoint.get()) j->setEnabled(false);
}

void Arm::aim() {
    Stickman& s = *_stickman;
    Quillmoor::Hand& hand = *Hand;
    HeldItem& item = *hand.Handheld;
    eng::TargetJoint& joint = *hand.HandheldTargetJoint;
    joint.setMaxForce(s.HandheldTargetJointMaxForce);
    joint.setFrequency(s.HandheldTargetJointFrequency);
    joint.setDampingRatio(s.HandheldTargetJointDampingRatio);
    facePointer();
    eng::Vec3 v = pointerFromShoulder();
    float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    bool twoHanded = item.SecondaryGrip() && bothHandsHoldTheItem();
    float reach = twoHanded ? s.TwoHandedDistanceFromShoulder : s.OneHandedDistanceFromShoulder;
    eng::Vec2 aimPoint =
        shoulder() + (length > 0 ? eng::Vec2{v.x, v.y} / length : eng::Vec2{}) * reach;
    joint.setTarget(moveTowards(joint.target(), aimPoint, s.AimingSpeed * eng::Time::deltaTime()));
    _aimAngle = std::atan2(v.y, v.x) * eng::kRad2Deg + _calculatedInaccuracyForNextShot;
    float turned =
        eng::moveTowardsAngle(item.transform().rotation(), _aimAngle,
                              s.HandheldRotationSpeedWhenAiming * eng::Time::deltaTime());
    item.transform().setRotation(turned);
    if (!approximately(joint.target(), aimPoint) || !approximately(turned, _aimAngle)) return;
    item.Use();
    if (auto* j = hand.HandheldTargetJoint.get()) j->setEnabled(false);
    IsAiming = false;
    SwitchCopycatsState(true);
    if (bothHandsHoldTheItem() && OtherArm) OtherArm->SwitchCopycatsState(true);
}

void Arm::startAimingOnPress() {
    if (Input::IsInputOverUI || !ControlPanelView::ItemControlsShown) return;
    Quillmoor::Hand& hand = *Hand;
    HeldItem& item = *hand.Handheld;
    bool trigger = item.IsAutomatic() ? Input::Hold : Input::Down;
    if (!trigger) return;
    SwitchCopycatsState(false);
    bool both = bothHandsHoldTheItem();
    if (both && OtherArm) OtherArm->SwitchCopycatsState(false);
    eng::TargetJoint& joint = *hand.HandheldTargetJoint;
    joint.setTarget(joint.gameObject().transform().transformPoint(joint.anchor()));
    joint.setEnabled(true);
    IsAiming = true;
    _calculatedInaccuracyForNextShot =
        eng::Random::range(-item.AimInaccuracy(), item.AimInaccuracy());
    if (OtherArm) OtherArm->_calculatedInaccuracyForNextShot = _calculatedInaccuracyForNextShot;
}

}  // namespace Quillmoor
