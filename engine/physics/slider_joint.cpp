#include "engine/physics/slider_joint.h"

#include <algorithm>

#include "engine/physics/box2d/joint_frame.h"
#include "engine/scene/fields.h"

namespace eng {

QM_COMPONENT_TYPE(SliderJoint, ExecutionOrder::Default, f.base<AnchoredJoint>(),
                  f.property("angle", &SliderJoint::angle, &SliderJoint::setAngle),
                  f.property("autoConfigureAngle", &SliderJoint::autoConfigureAngle,
                             &SliderJoint::setAutoConfigureAngle),
                  f.property("useLimits", &SliderJoint::useLimits, &SliderJoint::setUseLimits),
                  f.property("lowerTranslation", &SliderJoint::lowerTranslation,
                             &SliderJoint::setLowerTranslation),
                  f.property("upperTranslation", &SliderJoint::upperTranslation,
                             &SliderJoint::setUpperTranslation),
                  f.property("useMotor", &SliderJoint::useMotor, &SliderJoint::setUseMotor),
                  f.property("motorSpeed", &SliderJoint::motorSpeed, &SliderJoint::setMotorSpeed),
                  f.property("maxMotorForce", &SliderJoint::maxMotorForce,
                             &SliderJoint::setMaxMotorForce));

b2PrismaticJoint* SliderJoint::prismatic() const {
    return static_cast<b2PrismaticJoint*>(box2dJoint());
}

float SliderJoint::computedAngle() const {
    Vec2 w = worldConnectedAnchor() - worldAnchor();
    if (w.sqrMagnitude() < 1e-8f) return angle_;
    // The world direction in object space, so that mirroring turns it too.
    Vec2 local = transform().inverseTransformVector(w);
    return std::atan2(local.y, local.x) * kRad2Deg;
}

float SliderJoint::angle() const {
    return autoConfigureAngle_ && configurePending() ? computedAngle() : angle_;
}

void SliderJoint::setAngle(float degrees) {
    angle_ = degrees;
    rebuild();
}

void SliderJoint::setAutoConfigureAngle(bool autoConfigure) {
    if (autoConfigure == autoConfigureAngle_) return;
    if (!autoConfigure) angle_ = angle();
    autoConfigureAngle_ = autoConfigure;
    if (autoConfigure) reconfigure();
}

void SliderJoint::setUseLimits(bool use) {
    useLimits_ = use;
    if (auto* j = prismatic()) j->EnableLimit(use);
}

void SliderJoint::setLowerTranslation(float t) {
    lowerTranslation_ = t;
    applyLimits();
}

void SliderJoint::setUpperTranslation(float t) {
    upperTranslation_ = t;
    applyLimits();
}

void SliderJoint::applyLimits() {
    if (auto* j = prismatic())
        j->SetLimits(std::min(lowerTranslation_, upperTranslation_),
                     std::max(lowerTranslation_, upperTranslation_));
}

void SliderJoint::setUseMotor(bool use) {
    useMotor_ = use;
    if (auto* j = prismatic()) j->EnableMotor(use);
}

void SliderJoint::setMotorSpeed(float speed) {
    motorSpeed_ = speed;
    if (auto* j = prismatic()) j->SetMotorSpeed(speed);
}

void SliderJoint::setMaxMotorForce(float force) {
    maxMotorForce_ = std::max(force, 0.0f);
    if (auto* j = prismatic()) j->SetMaxMotorForce(maxMotorForce_);
}

float SliderJoint::jointTranslation() const {
    auto* j = prismatic();
    return j ? j->GetJointTranslation() : 0;
}

float SliderJoint::jointSpeed() const {
    auto* j = prismatic();
    return j ? j->GetJointSpeed() : 0;
}

void SliderJoint::configure(const detail::JointFrame& f) {
    AnchoredJoint::configure(f);
    if (autoConfigureAngle_) angle_ = computedAngle();
    referenceAngle_ = f.relativeAngle() * kRad2Deg;
    referenceMirrored_ = f.mirrored;
}

b2Joint* SliderJoint::create(detail::JointFrame& f) {
    placeAnchors(f);
    b2PrismaticJointDef d;
    f.fill(d);
    d.localAnchorA = f.localAnchorA;
    d.localAnchorB = f.localAnchorB;
    d.localAxisA = f.ownAxis(angle_);
    d.referenceAngle =
        detail::mirroredAngle(referenceAngle_, referenceMirrored_, f.mirrored) * kDeg2Rad;
    d.enableLimit = useLimits_;
    d.lowerTranslation = std::min(lowerTranslation_, upperTranslation_);
    d.upperTranslation = std::max(lowerTranslation_, upperTranslation_);
    d.enableMotor = useMotor_;
    d.motorSpeed = motorSpeed_;
    d.maxMotorForce = maxMotorForce_;
    return f.world->CreateJoint(&d);
}

}  // namespace eng
