#pragma once
#include "engine/physics/joint.h"

namespace eng {

// Pulls the anchor toward a world target with a spring of `frequency` hertz, at
// most maxForce. With autoConfigureTarget the target is where the anchor is
// when the joint is made; setting a target switches that off. Like every
// Box2D mouse joint it also damps the body's turning a little each step.
// It ignores connectedBody.
class TargetJoint final : public Joint {
    QM_COMPONENT(TargetJoint)
  public:
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 anchor);
    Vec2 target() const;
    void setTarget(Vec2 worldPoint);
    bool autoConfigureTarget() const { return autoConfigureTarget_; }
    void setAutoConfigureTarget(bool autoConfigure);
    float maxForce() const { return maxForce_; }
    void setMaxForce(float force);
    float frequency() const { return frequency_; }
    void setFrequency(float hertz);
    float dampingRatio() const { return dampingRatio_; }
    void setDampingRatio(float ratio);

  protected:
    void configure(const detail::JointFrame& frame) override;
    b2Joint* create(detail::JointFrame& frame) override;
    void massChanged() override;

  private:
    Vec2 anchor_;
    Vec2 target_;
    bool autoConfigureTarget_ = true;
    float maxForce_ = 1000;
    float frequency_ = 5;
    float dampingRatio_ = 1;
};

}  // namespace eng
