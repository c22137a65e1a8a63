#pragma once
#include "engine/physics/joint.h"

namespace eng {

// Keeps the anchors `distance` apart like a rod; with maxDistanceOnly only
// stops them going further (a rope). With autoConfigureDistance the distance is
// the anchors' gap when the joint is made.
class DistanceJoint final : public AnchoredJoint {
    QM_COMPONENT(DistanceJoint)
  public:
    float distance() const;
    void setDistance(float distance);
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void setAutoConfigureDistance(bool autoConfigure);
    bool maxDistanceOnly() const { return maxDistanceOnly_; }
    void setMaxDistanceOnly(bool ropeLike);

  protected:
    void configure(const detail::JointFrame& frame) override;
    b2Joint* create(detail::JointFrame& frame) override;

  private:
    void applyLengths();
    float distance_ = 1;
    bool autoConfigureDistance_ = true;
    bool maxDistanceOnly_ = false;
};

}  // namespace eng
