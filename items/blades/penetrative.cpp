#include "items/blades/penetrative.h"

#include <algorithm>
#include <cmath>

#include "core/audio/audio.h"
#include "core/settings/settings.h"
#include "engine/audio/audio_fields.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/slider_joint.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "ragdoll/body_part.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(
    Penetrative, eng::ExecutionOrder::Default,
    f("MagnitudeToCut", &Penetrative::MagnitudeToCut)(
        "MagnitudeToPenetrate", &Penetrative::MagnitudeToPenetrate)("AngleToPenetrate",
                                                                    &Penetrative::AngleToPenetrate)(
        "SliderJointMotorStartTorque",
        &Penetrative::SliderJointMotorStartTorque)("SliderJointMotorMaxTorque",
                                                   &Penetrative::SliderJointMotorMaxTorque)(
        "SliderJointMotorMaxTorqueChangeSpeed", &Penetrative::SliderJointMotorMaxTorqueChangeSpeed)(
        "_penetratedStickman",
        &Penetrative::_penetratedStickman)("_penetratedCollider",
                                           &Penetrative::_penetratedCollider)(
        "_sliderJoint", &Penetrative::_sliderJoint)("_rigidBody", &Penetrative::_rigidBody)(
        "Collider", &Penetrative::Collider)("_spriteRenderer", &Penetrative::_spriteRenderer)(
        "_cachedSortingGroupLayerName",
        &Penetrative::_cachedSortingGroupLayerName)("_cachedSortingOrder",
                                                    &Penetrative::_cachedSortingOrder)(
        "_cachedParent", &Penetrative::_cachedParent)("_cutSounds", &Penetrative::_cutSounds));

namespace {

float moveTowards(float value, float target, float step) {
    if (std::fabs(target - value) <= step) return target;
    return value + (target > value ? step : -step);
}

// The strike's own step may still nudge a blade back out by about twice the
// contact slop: that much at the skin has not left the flesh.
constexpr float kSlop = 0.01f;

bool isStickman(const eng::RigidBody* body) {
    return body && body->gameObject().tag == "Stickman";
}

}  // namespace

float Penetrative::StrikeAngle(eng::Vec2 direction, eng::Vec2 normal) {
    float lengths = direction.magnitude() * normal.magnitude();
    if (lengths < 1e-15f) return 0;
    float c = std::clamp(eng::dot(direction, normal) / lengths, -1.0f, 1.0f);
    return std::acos(c) * eng::kRad2Deg;
}

// A template's children may still be on their way when the root is created:
// what is missing then is looked for again on the first frame.
void Penetrative::findBodyAndBlade() {
    if (!_rigidBody) _rigidBody = gameObject().getComponentInChildren<eng::RigidBody>();
    if (!Collider) Collider = gameObject().getComponentInChildren<eng::BoxCollider>();
}

void Penetrative::onCreated() {
    findBodyAndBlade();
}

void Penetrative::onFirstFrame() {
    findBodyAndBlade();
    _spriteRenderer = gameObject().getComponentInChildren<eng::SpriteRenderer>();
}

bool Penetrative::mirrored() const {
    return transform().lossyScale().x < 0;
}

eng::Vec2 Penetrative::pointDirection() const {
    return transform().right() * (mirrored() ? -1.0f : 1.0f);
}

bool Penetrative::onBladeAgainstStickman(const eng::Collision& collision) const {
    return collision.collider && collision.collider == Collider.get() && collision.otherCollider &&
           isStickman(collision.otherCollider->attachedRigidBody());
}

void Penetrative::wound(const eng::Collision& collision) const {
    eng::Collider& struck = *collision.otherCollider;
    auto* part = struck.gameObject().getComponentInParent<BodyPart>();
    if (!part || collision.contactCount == 0) return;
    eng::Vec2 at = struck.closestPoint(collision.points[0].point);
    part->AddOpenWound(part->transform(), at);
    if (Audio::Instance && Settings::Violence.on())
        Audio::Instance->MakeRandomlyPickedSound(_cutSounds, at, nullptr, 1,
                                                 AudioSourcePriority::Collision);
}

void Penetrative::onContactBegin(const eng::Collision& collision) {
    float speed = collision.relativeVelocity.sqrMagnitude();
    if (onBladeAgainstStickman(collision) && speed > MagnitudeToCut) wound(collision);
    if (_penetratedCollider || !onBladeAgainstStickman(collision) || collision.contactCount == 0)
        return;
    if (StrikeAngle(pointDirection(), collision.points[0].normal) < 180 - AngleToPenetrate) return;
    if (speed <= MagnitudeToPenetrate) return;
    sinkInto(collision);
}

void Penetrative::sinkInto(const eng::Collision& collision) {
    eng::Collider& struck = *collision.otherCollider;
    _penetratedCollider = &struck;
    if (auto* stickman = struck.gameObject().getComponentInParent<Stickman>()) {
        _penetratedStickman = stickman;
        stickman->IgnoreCollisionWith(gameObject());
    }
    wound(collision);
    eng::Transform* parent = transform().parent();
    _cachedParent = parent ? &parent->gameObject() : nullptr;
    auto* part = struck.gameObject().getComponentInParent<BodyPart>();
    if (part) transform().setParent(&part->transform());
    if (eng::SpriteRenderer* blade = _spriteRenderer.get()) {
        _cachedSortingGroupLayerName = blade->sortingLayerName();
        _cachedSortingOrder = blade->sortingOrder();
        if (part)
            if (auto* limb = part->gameObject().getComponentInChildren<eng::SpriteRenderer>()) {
                blade->setSortingLayerName(limb->sortingLayerName());
                blade->setSortingOrder(limb->sortingOrder() - 1);
            }
    }
    // The step that reported the strike has stopped the blade at the skin: it
    // goes on in at the motor's speed, which then brakes it to rest.
    if (eng::RigidBody* body = _rigidBody.get()) {
        eng::RigidBody* limb = struck.attachedRigidBody();
        body->setVelocity((limb ? limb->velocity() : eng::Vec2{}) +
                          pointDirection() * SliderJointMotorStartTorque);
    }
    auto* joint = gameObject().addComponent<eng::SliderJoint>();
    joint->setConnectedBody(struck.attachedRigidBody());
    joint->setUseMotor(true);
    // Our slider measures the limb's place along the blade, so the motor
    // drives the blade in with a negative speed.
    joint->setMotorSpeed(-SliderJointMotorStartTorque);
    joint->setMaxMotorForce(SliderJointMotorStartTorque);
    _sliderJoint = joint;
}

void Penetrative::onPhysicsStep() {
    eng::SliderJoint* joint = _sliderJoint.get();
    if (!joint) return;
    float step = SliderJointMotorMaxTorqueChangeSpeed * eng::Time::fixedDeltaTime();
    joint->setMotorSpeed(moveTowards(joint->motorSpeed(), 0, step));
    joint->setMaxMotorForce(moveTowards(joint->maxMotorForce(), SliderJointMotorMaxTorque, step));
}

void Penetrative::onUpdate() {
    slideOutWhenFree();
    if (!_penetratedCollider)
        if (eng::SliderJoint* joint = _sliderJoint.get()) {
            scene().destroy(joint);
            _sliderJoint.reset();
        }
}

void Penetrative::slideOutWhenFree() {
    eng::SliderJoint* joint = _sliderJoint.get();
    if (!_penetratedCollider || !joint || !Collider) return;
    float t = joint->jointTranslation();
    float length = Collider->size().x;
    // Our slider's axis turns with a mirrored tool, so the blade is in over
    // the same range either way.
    bool out = t < -length - kSlop || t > kSlop;
    if (!out) return;
    eng::GameObject* parent = _cachedParent.get();
    transform().setParent(parent ? &parent->transform() : nullptr);
    if (eng::SpriteRenderer* blade = _spriteRenderer.get()) {
        blade->setSortingLayerName(_cachedSortingGroupLayerName);
        blade->setSortingOrder(_cachedSortingOrder);
    }
    if (Stickman* stickman = _penetratedStickman.get())
        stickman->UnIgnoreCollisionWith(gameObject());
    _penetratedStickman.reset();
    _penetratedCollider.reset();
}

}  // namespace Quillmoor
