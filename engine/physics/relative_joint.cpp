#include "engine/physics/relative_joint.h"

#include <algorithm>

#include "engine/physics/box2d/joint_frame.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"

namespace eng {

QM_COMPONENT_TYPE(RelativeJoint, ExecutionOrder::Default, f.base<Joint>(),
                  f.property("linearOffset", &RelativeJoint::linearOffset,
                             &RelativeJoint::setLinearOffset),
                  f.property("angularOffset", &RelativeJoint::angularOffset,
                             &RelativeJoint::setAngularOffset),
                  f.property("maxForce", &RelativeJoint::maxForce, &RelativeJoint::setMaxForce),
                  f.property("maxTorque", &RelativeJoint::maxTorque, &RelativeJoint::setMaxTorque),
                  f.property("correctionScale", &RelativeJoint::correctionScale,
                             &RelativeJoint::setCorrectionScale),
                  f.property("autoConfigureOffset", &RelativeJoint::autoConfigureOffset,
                             &RelativeJoint::setAutoConfigureOffset));

b2MotorJoint* RelativeJoint::motor() const {
    return static_cast<b2MotorJoint*>(box2dJoint());
}

Vec2 RelativeJoint::computedLinearOffset() const {
    RigidBody* other = connectedBody().get();
    Vec2 p = transform().position().xy();
    return other ? other->transform().inverseTransformPoint(p) : p;
}

Vec2 RelativeJoint::connectedScale() const {
    RigidBody* other = connectedBody().get();
    if (!other) return {1, 1};
    Vec3 s = other->transform().lossyScale();
    return {s.x, s.y};
}

Vec2 RelativeJoint::linearOffset() const {
    return autoConfigureOffset_ && configurePending() ? computedLinearOffset() : linearOffset_;
}

float RelativeJoint::angularOffset() const {
    if (autoConfigureOffset_ && configurePending()) return -relativeRotation();
    return detail::mirroredAngle(angularOffset_, angularMirrored_, transform().mirrored());
}

void RelativeJoint::setLinearOffset(Vec2 offset) {
    if (autoConfigureOffset_) setAutoConfigureOffset(false);
    linearOffset_ = offset;
    if (auto* j = motor())
        j->SetLinearOffset(detail::toB2(detail::scaled(offset, connectedScale())));
}

void RelativeJoint::setAngularOffset(float degrees) {
    if (autoConfigureOffset_) setAutoConfigureOffset(false);
    angularOffset_ = degrees;
    angularMirrored_ = transform().mirrored();
    if (auto* j = motor()) j->SetAngularOffset(degrees * kDeg2Rad);
}

void RelativeJoint::setMaxForce(float force) {
    maxForce_ = std::max(force, 0.0f);
    if (auto* j = motor()) j->SetMaxForce(maxForce_);
}

void RelativeJoint::setMaxTorque(float torque) {
    maxTorque_ = std::max(torque, 0.0f);
    if (auto* j = motor()) j->SetMaxTorque(maxTorque_);
}

void RelativeJoint::setCorrectionScale(float scale) {
    correctionScale_ = std::clamp(scale, 0.0f, 1.0f);
    if (auto* j = motor()) j->SetCorrectionFactor(correctionScale_);
}

void RelativeJoint::setAutoConfigureOffset(bool autoConfigure) {
    if (autoConfigure == autoConfigureOffset_) return;
    if (!autoConfigure) {
        linearOffset_ = linearOffset();
        angularOffset_ = angularOffset();
        angularMirrored_ = transform().mirrored();
    }
    autoConfigureOffset_ = autoConfigure;
    if (autoConfigure) reconfigure();
}

void RelativeJoint::configure(const detail::JointFrame& f) {
    if (!autoConfigureOffset_) return;
    linearOffset_ = computedLinearOffset();
    angularOffset_ = -f.relativeAngle() * kRad2Deg;
    angularMirrored_ = f.mirrored;
}

b2Joint* RelativeJoint::create(detail::JointFrame& f) {
    // Box2D drives body B at an offset in body A's frame; the driven body is ours.
    b2MotorJointDef d;
    f.fill(d);
    std::swap(d.bodyA, d.bodyB);
    d.linearOffset = detail::toB2(detail::scaled(linearOffset_, f.connectedScale));
    d.angularOffset =
        detail::mirroredAngle(angularOffset_, angularMirrored_, f.mirrored) * kDeg2Rad;
    d.maxForce = maxForce_;
    d.maxTorque = maxTorque_;
    d.correctionFactor = correctionScale_;
    return f.world->CreateJoint(&d);
}

}  // namespace eng
