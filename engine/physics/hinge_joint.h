#pragma once
#include "engine/physics/joint.h"

class b2RevoluteJoint;

namespace eng {

// Lets the bodies turn about the anchors, within limits, driven by a motor.
// Angles are degrees of the connected body's rotation relative to this body's,
// less referenceAngle (their relative rotation when the joint was made; it
// flips sign with the body's mirroring).
class HingeJoint final : public AnchoredJoint {
    QM_COMPONENT(HingeJoint)
  public:
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool use);
    float lowerAngle() const { return lowerAngle_; }
    void setLowerAngle(float degrees);
    float upperAngle() const { return upperAngle_; }
    void setUpperAngle(float degrees);
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool use);
    float motorSpeed() const { return motorSpeed_; }  // degrees per second
    void setMotorSpeed(float degreesPerSecond);
    float maxMotorTorque() const { return maxMotorTorque_; }
    void setMaxMotorTorque(float torque);
    float referenceAngle() const;
    void setReferenceAngle(float degrees);

    float jointAngle() const;
    float jointSpeed() const;  // degrees per second

  protected:
    void configure(const detail::JointFrame& frame) override;
    b2Joint* create(detail::JointFrame& frame) override;

  private:
    b2RevoluteJoint* revolute() const;
    void applyLimits();
    // Read every frame by a part that can break: on the line of the joint's
    // break force, with the reference angle of the Box2D joint in radians.
    bool useLimits_ = false;
    float lowerAngle_ = 0;
    float upperAngle_ = 359;
    float builtReferenceAngle_ = 0;
    bool useMotor_ = false;
    float motorSpeed_ = 0;
    float maxMotorTorque_ = 10000;
    float referenceAngle_ = 0;
    bool referenceMirrored_ = false;
    bool referenceAngleSet_ = false;
};

}  // namespace eng
