#include "engine/physics/hinge_joint.h"

#include <algorithm>

#include "engine/physics/box2d/joint_frame.h"
#include "engine/scene/fields.h"

namespace eng {

QM_COMPONENT_TYPE(HingeJoint, ExecutionOrder::Default, f.base<AnchoredJoint>(),
                  f.property("useLimits", &HingeJoint::useLimits, &HingeJoint::setUseLimits),
                  f.property("lowerAngle", &HingeJoint::lowerAngle, &HingeJoint::setLowerAngle),
                  f.property("upperAngle", &HingeJoint::upperAngle, &HingeJoint::setUpperAngle),
                  f.property("useMotor", &HingeJoint::useMotor, &HingeJoint::setUseMotor),
                  f.property("motorSpeed", &HingeJoint::motorSpeed, &HingeJoint::setMotorSpeed),
                  f.property("maxMotorTorque", &HingeJoint::maxMotorTorque,
                             &HingeJoint::setMaxMotorTorque),
                  f.property("referenceAngle", &HingeJoint::referenceAngle,
                             &HingeJoint::setReferenceAngle));

b2RevoluteJoint* HingeJoint::revolute() const {
    return static_cast<b2RevoluteJoint*>(box2dJoint());
}

void HingeJoint::setUseLimits(bool use) {
    useLimits_ = use;
    if (auto* j = revolute()) j->EnableLimit(use);
}

void HingeJoint::setLowerAngle(float degrees) {
    lowerAngle_ = degrees;
    applyLimits();
}

void HingeJoint::setUpperAngle(float degrees) {
    upperAngle_ = degrees;
    applyLimits();
}

void HingeJoint::applyLimits() {
    if (auto* j = revolute())
        j->SetLimits(std::min(lowerAngle_, upperAngle_) * kDeg2Rad,
                     std::max(lowerAngle_, upperAngle_) * kDeg2Rad);
}

void HingeJoint::setUseMotor(bool use) {
    useMotor_ = use;
    if (auto* j = revolute()) j->EnableMotor(use);
}

void HingeJoint::setMotorSpeed(float degreesPerSecond) {
    motorSpeed_ = degreesPerSecond;
    if (auto* j = revolute()) j->SetMotorSpeed(degreesPerSecond * kDeg2Rad);
}

void HingeJoint::setMaxMotorTorque(float torque) {
    maxMotorTorque_ = std::max(torque, 0.0f);
    if (auto* j = revolute()) j->SetMaxMotorTorque(maxMotorTorque_);
}

float HingeJoint::referenceAngle() const {
    if (configurePending() && !referenceAngleSet_) return relativeRotation();
    return detail::mirroredAngle(referenceAngle_, referenceMirrored_, transform().mirrored());
}

void HingeJoint::setReferenceAngle(float degrees) {
    referenceAngle_ = degrees;
    referenceMirrored_ = transform().mirrored();
    referenceAngleSet_ = true;
    rebuild();
}

// Box2D's own sum, from the bodies kept beside the joint: the same bits
// without reading the joint.
float HingeJoint::jointAngle() const {
    if (const b2Body* a = jointBodyA())
        return (jointBodyB()->GetAngle() - a->GetAngle() - builtReferenceAngle_) * kRad2Deg;
    return relativeRotation() - referenceAngle();
}

float HingeJoint::jointSpeed() const {
    auto* j = revolute();
    return j ? j->GetJointSpeed() * kRad2Deg : 0;
}

void HingeJoint::configure(const detail::JointFrame& f) {
    AnchoredJoint::configure(f);
    if (referenceAngleSet_) return;
    referenceAngle_ = f.relativeAngle() * kRad2Deg;
    referenceMirrored_ = f.mirrored;
}

b2Joint* HingeJoint::create(detail::JointFrame& f) {
    placeAnchors(f);
    b2RevoluteJointDef d;
    f.fill(d);
    d.localAnchorA = f.localAnchorA;
    d.localAnchorB = f.localAnchorB;
    d.referenceAngle =
        detail::mirroredAngle(referenceAngle_, referenceMirrored_, f.mirrored) * kDeg2Rad;
    d.enableLimit = useLimits_;
    d.lowerAngle = std::min(lowerAngle_, upperAngle_) * kDeg2Rad;
    d.upperAngle = std::max(lowerAngle_, upperAngle_) * kDeg2Rad;
    d.enableMotor = useMotor_;
    d.motorSpeed = motorSpeed_ * kDeg2Rad;
    d.maxMotorTorque = maxMotorTorque_;
    builtReferenceAngle_ = d.referenceAngle;
    return f.world->CreateJoint(&d);
}

}  // namespace eng
