#pragma once
#include "engine/physics/joint.h"

class b2WheelJoint;

namespace eng {

// A wheel on a suspension: the connected anchor may move along a line at
// suspensionAngle degrees in this object's space, held by a spring of
// suspensionFrequency hertz, and the bodies turn freely or by the motor.
class WheelJoint final : public AnchoredJoint {
    QM_COMPONENT(WheelJoint)
  public:
    float suspensionFrequency() const { return suspensionFrequency_; }
    void setSuspensionFrequency(float hertz);
    float suspensionDampingRatio() const { return suspensionDampingRatio_; }
    void setSuspensionDampingRatio(float ratio);
    float suspensionAngle() const { return suspensionAngle_; }
    void setSuspensionAngle(float degrees);
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool use);
    float motorSpeed() const { return motorSpeed_; }  // degrees per second
    void setMotorSpeed(float degreesPerSecond);
    float maxMotorTorque() const { return maxMotorTorque_; }
    void setMaxMotorTorque(float torque);

    float jointTranslation() const;
    float jointSpeed() const;  // turning, degrees per second

  protected:
    b2Joint* create(detail::JointFrame& frame) override;
    void massChanged() override;

  private:
    b2WheelJoint* wheel() const;
    float suspensionFrequency_ = 2;
    float suspensionDampingRatio_ = 0.7f;
    float suspensionAngle_ = 90;
    bool useMotor_ = false;
    float motorSpeed_ = 0;
    float maxMotorTorque_ = 10000;
};

}  // namespace eng
