#include "engine/physics/target_joint.h"

#include <algorithm>

#include "engine/physics/box2d/joint_frame.h"
#include "engine/physics/physics_limits.h"
#include "engine/scene/fields.h"

namespace eng {

QM_COMPONENT_TYPE(TargetJoint, ExecutionOrder::Default, f.base<Joint>(),
                  f.property("anchor", &TargetJoint::anchor, &TargetJoint::setAnchor),
                  f.property("target", &TargetJoint::target, &TargetJoint::setTarget),
                  f.property("autoConfigureTarget", &TargetJoint::autoConfigureTarget,
                             &TargetJoint::setAutoConfigureTarget),
                  f.property("maxForce", &TargetJoint::maxForce, &TargetJoint::setMaxForce),
                  f.property("frequency", &TargetJoint::frequency, &TargetJoint::setFrequency),
                  f.property("dampingRatio", &TargetJoint::dampingRatio,
                             &TargetJoint::setDampingRatio));

namespace {
b2MouseJoint* mouse(b2Joint* j) {
    return static_cast<b2MouseJoint*>(j);
}
}  // namespace

void TargetJoint::setAnchor(Vec2 anchor) {
    if (!PhysicsLimits::finite(anchor)) return;
    anchor_ = anchor;
    if (autoConfigureTarget_)
        reconfigure();
    else
        rebuild();
}

Vec2 TargetJoint::target() const {
    if (autoConfigureTarget_ && configurePending()) return transform().transformPoint(anchor_);
    return target_;
}

void TargetJoint::setTarget(Vec2 worldPoint) {
    std::optional<Vec2> held = PhysicsLimits::point(worldPoint);
    if (!held) return;
    target_ = *held;
    autoConfigureTarget_ = false;
    if (auto* j = mouse(box2dJoint())) j->SetTarget(detail::toB2(target_));
}

void TargetJoint::setAutoConfigureTarget(bool autoConfigure) {
    if (autoConfigure == autoConfigureTarget_) return;
    if (!autoConfigure) target_ = target();
    autoConfigureTarget_ = autoConfigure;
    if (autoConfigure) reconfigure();
}

void TargetJoint::setMaxForce(float force) {
    if (std::isnan(force)) return;
    maxForce_ = std::clamp(force, 0.0f, PhysicsLimits::kMaxMagnitude);
    if (auto* j = mouse(box2dJoint())) j->SetMaxForce(maxForce_);
}

void TargetJoint::setFrequency(float hertz) {
    if (std::isnan(hertz)) return;
    frequency_ = std::clamp(hertz, 0.0f, PhysicsLimits::kMaxMagnitude);
    massChanged();
}

void TargetJoint::setDampingRatio(float ratio) {
    if (std::isnan(ratio)) return;
    dampingRatio_ = std::clamp(ratio, 0.0f, PhysicsLimits::kMaxMagnitude);
    massChanged();
}

void TargetJoint::massChanged() {
    auto* j = mouse(box2dJoint());
    if (!j) return;
    float k, c;
    detail::linearSoftness(frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB(), k, c);
    j->SetStiffness(k);
    j->SetDamping(c);
}

void TargetJoint::configure(const detail::JointFrame& f) {
    if (autoConfigureTarget_)
        target_ = PhysicsLimits::point(f.ownToWorld(anchor_)).value_or(target_);
}

b2Joint* TargetJoint::create(detail::JointFrame& f) {
    // A mouse joint pulls its body B toward a point fixed to the world.
    b2MouseJointDef d;
    d.bodyA = f.ground;
    d.bodyB = f.bodyA;
    d.collideConnected = f.collideConnected;
    d.userData.pointer = reinterpret_cast<uintptr_t>(f.joint);
    d.target = detail::toB2(PhysicsLimits::point(f.ownToWorld(anchor_)).value_or(target_));
    d.maxForce = maxForce_;
    detail::linearSoftness(frequency_, dampingRatio_, d.bodyA, d.bodyB, d.stiffness, d.damping);
    auto* j = mouse(f.world->CreateJoint(&d));
    j->SetTarget(detail::toB2(target_));
    return j;
}

}  // namespace eng
