#include "engine/physics/fixed_joint.h"

#include <algorithm>

#include "engine/physics/box2d/joint_frame.h"
#include "engine/scene/fields.h"

namespace eng {

QM_COMPONENT_TYPE(FixedJoint, ExecutionOrder::Default, f.base<AnchoredJoint>(),
                  f.property("frequency", &FixedJoint::frequency, &FixedJoint::setFrequency),
                  f.property("dampingRatio", &FixedJoint::dampingRatio,
                             &FixedJoint::setDampingRatio));

namespace {
void angularSoftness(float frequency, float ratio, const b2Body* a, const b2Body* b,
                     float& stiffness, float& damping) {
    stiffness = damping = 0;
    if (frequency > 0) b2AngularStiffness(stiffness, damping, frequency, ratio, a, b);
}
}  // namespace

void FixedJoint::setFrequency(float hertz) {
    frequency_ = std::max(hertz, 0.0f);
    massChanged();
}

void FixedJoint::setDampingRatio(float ratio) {
    dampingRatio_ = std::max(ratio, 0.0f);
    massChanged();
}

float FixedJoint::referenceAngle() const {
    if (configurePending()) return relativeRotation();
    return detail::mirroredAngle(referenceAngle_, referenceMirrored_, transform().mirrored());
}

void FixedJoint::massChanged() {
    auto* j = static_cast<b2WeldJoint*>(box2dJoint());
    if (!j) return;
    float k, c;
    angularSoftness(frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB(), k, c);
    j->SetStiffness(k);
    j->SetDamping(c);
}

void FixedJoint::configure(const detail::JointFrame& f) {
    AnchoredJoint::configure(f);
    referenceAngle_ = f.relativeAngle() * kRad2Deg;
    referenceMirrored_ = f.mirrored;
}

b2Joint* FixedJoint::create(detail::JointFrame& f) {
    placeAnchors(f);
    b2WeldJointDef d;
    f.fill(d);
    d.localAnchorA = f.localAnchorA;
    d.localAnchorB = f.localAnchorB;
    d.referenceAngle =
        detail::mirroredAngle(referenceAngle_, referenceMirrored_, f.mirrored) * kDeg2Rad;
    angularSoftness(frequency_, dampingRatio_, f.bodyA, f.bodyB, d.stiffness, d.damping);
    return f.world->CreateJoint(&d);
}

}  // namespace eng
