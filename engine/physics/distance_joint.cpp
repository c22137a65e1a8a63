#include "engine/physics/distance_joint.h"

#include <algorithm>

#include "engine/physics/box2d/joint_frame.h"
#include "engine/scene/fields.h"

namespace eng {

QM_COMPONENT_TYPE(DistanceJoint, ExecutionOrder::Default, f.base<AnchoredJoint>(),
                  f.property("distance", &DistanceJoint::distance, &DistanceJoint::setDistance),
                  f.property("autoConfigureDistance", &DistanceJoint::autoConfigureDistance,
                             &DistanceJoint::setAutoConfigureDistance),
                  f.property("maxDistanceOnly", &DistanceJoint::maxDistanceOnly,
                             &DistanceJoint::setMaxDistanceOnly));

float DistanceJoint::distance() const {
    if (autoConfigureDistance_ && configurePending())
        return eng::distance(worldAnchor(), worldConnectedAnchor());
    return distance_;
}

void DistanceJoint::setDistance(float d) {
    distance_ = std::max(d, b2_linearSlop);
    applyLengths();
}

void DistanceJoint::setAutoConfigureDistance(bool autoConfigure) {
    if (autoConfigure == autoConfigureDistance_) return;
    if (!autoConfigure) distance_ = distance();
    autoConfigureDistance_ = autoConfigure;
    if (autoConfigure) reconfigure();
}

void DistanceJoint::setMaxDistanceOnly(bool ropeLike) {
    maxDistanceOnly_ = ropeLike;
    applyLengths();
}

void DistanceJoint::applyLengths() {
    auto* j = static_cast<b2DistanceJoint*>(box2dJoint());
    if (j) detail::setLengths(*j, distance_, maxDistanceOnly_ ? 0 : distance_, distance_);
}

void DistanceJoint::configure(const detail::JointFrame& f) {
    AnchoredJoint::configure(f);
    if (autoConfigureDistance_)
        distance_ = std::max(eng::distance(worldAnchor(), worldConnectedAnchor()), b2_linearSlop);
}

b2Joint* DistanceJoint::create(detail::JointFrame& f) {
    placeAnchors(f);
    b2DistanceJointDef d;
    f.fill(d);
    d.localAnchorA = f.localAnchorA;
    d.localAnchorB = f.localAnchorB;
    // Without stiffness Box2D holds only the limits: equal limits make a rod.
    d.length = distance_;
    d.minLength = maxDistanceOnly_ ? 0 : distance_;
    d.maxLength = distance_;
    d.stiffness = 0;
    d.damping = 0;
    return f.world->CreateJoint(&d);
}

}  // namespace eng
