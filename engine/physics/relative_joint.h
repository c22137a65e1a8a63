#pragma once
#include "engine/physics/joint.h"

class b2MotorJoint;

namespace eng {

// Drives this body toward an offset from the connected one (or the world):
// linearOffset in the connected object's space and angularOffset degrees of
// turn beyond it, with at most maxForce and maxTorque, closing
// correctionScale of the error each step. With
// autoConfigureOffset the offsets are the bodies' placement when the joint is
// made; setting an offset switches that off.
class RelativeJoint final : public Joint {
    QM_COMPONENT(RelativeJoint)
  public:
    Vec2 linearOffset() const;
    void setLinearOffset(Vec2 offset);
    float angularOffset() const;
    void setAngularOffset(float degrees);
    float maxForce() const { return maxForce_; }
    void setMaxForce(float force);
    float maxTorque() const { return maxTorque_; }
    void setMaxTorque(float torque);
    float correctionScale() const { return correctionScale_; }
    void setCorrectionScale(float scale);
    bool autoConfigureOffset() const { return autoConfigureOffset_; }
    void setAutoConfigureOffset(bool autoConfigure);

  protected:
    void configure(const detail::JointFrame& frame) override;
    b2Joint* create(detail::JointFrame& frame) override;

  private:
    b2MotorJoint* motor() const;
    Vec2 computedLinearOffset() const;
    Vec2 connectedScale() const;
    Vec2 linearOffset_;
    float angularOffset_ = 0;
    bool angularMirrored_ = false;
    float maxForce_ = 10000;
    float maxTorque_ = 10000;
    float correctionScale_ = 0.3f;
    bool autoConfigureOffset_ = true;
};

}  // namespace eng
