#include "engine/physics/spring_joint.h"

#include <algorithm>

#include "engine/physics/box2d/joint_frame.h"
#include "engine/scene/fields.h"

namespace eng {

QM_COMPONENT_TYPE(SpringJoint, ExecutionOrder::Default, f.base<AnchoredJoint>(),
                  f.property("distance", &SpringJoint::distance, &SpringJoint::setDistance),
                  f.property("autoConfigureDistance", &SpringJoint::autoConfigureDistance,
                             &SpringJoint::setAutoConfigureDistance),
                  f.property("frequency", &SpringJoint::frequency, &SpringJoint::setFrequency),
                  f.property("dampingRatio", &SpringJoint::dampingRatio,
                             &SpringJoint::setDampingRatio));

float SpringJoint::distance() const {
    if (autoConfigureDistance_ && configurePending())
        return eng::distance(worldAnchor(), worldConnectedAnchor());
    return distance_;
}

void SpringJoint::setDistance(float d) {
    distance_ = std::max(d, b2_linearSlop);
    applyLengths();
}

void SpringJoint::setAutoConfigureDistance(bool autoConfigure) {
    if (autoConfigure == autoConfigureDistance_) return;
    if (!autoConfigure) distance_ = distance();
    autoConfigureDistance_ = autoConfigure;
    if (autoConfigure) reconfigure();
}

void SpringJoint::setFrequency(float hertz) {
    bool wasRigid = frequency_ <= 0;
    frequency_ = std::max(hertz, 0.0f);
    if (wasRigid != (frequency_ <= 0)) applyLengths();
    massChanged();
}

void SpringJoint::setDampingRatio(float ratio) {
    dampingRatio_ = std::max(ratio, 0.0f);
    massChanged();
}

void SpringJoint::applyLengths() {
    auto* j = static_cast<b2DistanceJoint*>(box2dJoint());
    if (!j) return;
    if (frequency_ > 0)
        detail::setLengths(*j, distance_, 0, detail::kUnlimitedLength);
    else
        detail::setLengths(*j, distance_, distance_, distance_);
}

void SpringJoint::massChanged() {
    auto* j = static_cast<b2DistanceJoint*>(box2dJoint());
    if (!j) return;
    float k, c;
    detail::linearSoftness(frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB(), k, c);
    j->SetStiffness(k);
    j->SetDamping(c);
}

void SpringJoint::configure(const detail::JointFrame& f) {
    AnchoredJoint::configure(f);
    if (autoConfigureDistance_)
        distance_ = std::max(eng::distance(worldAnchor(), worldConnectedAnchor()), b2_linearSlop);
}

b2Joint* SpringJoint::create(detail::JointFrame& f) {
    placeAnchors(f);
    b2DistanceJointDef d;
    f.fill(d);
    d.localAnchorA = f.localAnchorA;
    d.localAnchorB = f.localAnchorB;
    d.length = distance_;
    // A spring is only held at its rest length by its stiffness; at frequency
    // 0 equal limits make it a rod.
    d.minLength = frequency_ > 0 ? 0 : distance_;
    d.maxLength = frequency_ > 0 ? detail::kUnlimitedLength : distance_;
    detail::linearSoftness(frequency_, dampingRatio_, f.bodyA, f.bodyB, d.stiffness, d.damping);
    return f.world->CreateJoint(&d);
}

}  // namespace eng
