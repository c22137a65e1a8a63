#include "engine/physics/wheel_joint.h"

#include <algorithm>

#include "engine/physics/box2d/joint_frame.h"
#include "engine/scene/fields.h"

namespace eng {

QM_COMPONENT_TYPE(WheelJoint, ExecutionOrder::Default, f.base<AnchoredJoint>(),
                  f.property("suspensionFrequency", &WheelJoint::suspensionFrequency,
                             &WheelJoint::setSuspensionFrequency),
                  f.property("suspensionDampingRatio", &WheelJoint::suspensionDampingRatio,
                             &WheelJoint::setSuspensionDampingRatio),
                  f.property("suspensionAngle", &WheelJoint::suspensionAngle,
                             &WheelJoint::setSuspensionAngle),
                  f.property("useMotor", &WheelJoint::useMotor, &WheelJoint::setUseMotor),
                  f.property("motorSpeed", &WheelJoint::motorSpeed, &WheelJoint::setMotorSpeed),
                  f.property("maxMotorTorque", &WheelJoint::maxMotorTorque,
                             &WheelJoint::setMaxMotorTorque));

b2WheelJoint* WheelJoint::wheel() const {
    return static_cast<b2WheelJoint*>(box2dJoint());
}

void WheelJoint::setSuspensionFrequency(float hertz) {
    suspensionFrequency_ = std::max(hertz, 0.0f);
    massChanged();
}

void WheelJoint::setSuspensionDampingRatio(float ratio) {
    suspensionDampingRatio_ = std::max(ratio, 0.0f);
    massChanged();
}

void WheelJoint::setSuspensionAngle(float degrees) {
    suspensionAngle_ = degrees;
    rebuild();
}

void WheelJoint::setUseMotor(bool use) {
    useMotor_ = use;
    if (auto* j = wheel()) j->EnableMotor(use);
}

void WheelJoint::setMotorSpeed(float degreesPerSecond) {
    motorSpeed_ = degreesPerSecond;
    if (auto* j = wheel()) j->SetMotorSpeed(degreesPerSecond * kDeg2Rad);
}

void WheelJoint::setMaxMotorTorque(float torque) {
    maxMotorTorque_ = std::max(torque, 0.0f);
    if (auto* j = wheel()) j->SetMaxMotorTorque(maxMotorTorque_);
}

float WheelJoint::jointTranslation() const {
    auto* j = wheel();
    return j ? j->GetJointTranslation() : 0;
}

float WheelJoint::jointSpeed() const {
    auto* j = wheel();
    return j ? j->GetJointAngularSpeed() * kRad2Deg : 0;
}

void WheelJoint::massChanged() {
    auto* j = wheel();
    if (!j) return;
    float k, c;
    detail::linearSoftness(suspensionFrequency_, suspensionDampingRatio_, j->GetBodyA(),
                           j->GetBodyB(), k, c);
    j->SetStiffness(k);
    j->SetDamping(c);
}

b2Joint* WheelJoint::create(detail::JointFrame& f) {
    placeAnchors(f);
    b2WheelJointDef d;
    f.fill(d);
    d.localAnchorA = f.localAnchorA;
    d.localAnchorB = f.localAnchorB;
    d.localAxisA = f.ownAxis(suspensionAngle_);
    d.enableMotor = useMotor_;
    d.motorSpeed = motorSpeed_ * kDeg2Rad;
    d.maxMotorTorque = maxMotorTorque_;
    detail::linearSoftness(suspensionFrequency_, suspensionDampingRatio_, f.bodyA, f.bodyB,
                           d.stiffness, d.damping);
    return f.world->CreateJoint(&d);
}

}  // namespace eng
