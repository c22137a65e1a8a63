#pragma once
#include "engine/physics/joint.h"

namespace eng {

// Pulls the anchors toward `distance` apart like a spring of `frequency` hertz
// (rigid at 0). With autoConfigureDistance the distance is the anchors' gap
// when the joint is made.
class SpringJoint final : public AnchoredJoint {
    QM_COMPONENT(SpringJoint)
  public:
    float distance() const;
    void setDistance(float distance);
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void setAutoConfigureDistance(bool autoConfigure);
    float frequency() const { return frequency_; }
    void setFrequency(float hertz);
    float dampingRatio() const { return dampingRatio_; }
    void setDampingRatio(float ratio);

  protected:
    void configure(const detail::JointFrame& frame) override;
    b2Joint* create(detail::JointFrame& frame) override;
    void massChanged() override;

  private:
    void applyLengths();
    float distance_ = 0.005f;
    bool autoConfigureDistance_ = true;
    float frequency_ = 1;
    float dampingRatio_ = 0;
};

}  // namespace eng
