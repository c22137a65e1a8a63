#pragma once
#include "engine/physics/joint.h"

class b2PrismaticJoint;

namespace eng {

// Lets the connected body slide along a line through the anchor at `angle`
// degrees in this object's space, keeping their relative rotation. With
// autoConfigureAngle the line runs from the anchor to the connected anchor
// when the joint is made. Translation is how far the connected anchor lies
// along the line.
class SliderJoint final : public AnchoredJoint {
    QM_COMPONENT(SliderJoint)
  public:
    float angle() const;
    void setAngle(float degrees);
    bool autoConfigureAngle() const { return autoConfigureAngle_; }
    void setAutoConfigureAngle(bool autoConfigure);
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool use);
    float lowerTranslation() const { return lowerTranslation_; }
    void setLowerTranslation(float translation);
    float upperTranslation() const { return upperTranslation_; }
    void setUpperTranslation(float translation);
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool use);
    float motorSpeed() const { return motorSpeed_; }  // units per second
    void setMotorSpeed(float speed);
    float maxMotorForce() const { return maxMotorForce_; }
    void setMaxMotorForce(float force);

    float jointTranslation() const;
    float jointSpeed() const;

  protected:
    void configure(const detail::JointFrame& frame) override;
    b2Joint* create(detail::JointFrame& frame) override;

  private:
    b2PrismaticJoint* prismatic() const;
    float computedAngle() const;
    void applyLimits();
    float angle_ = 0;
    bool autoConfigureAngle_ = true;
    bool useLimits_ = false;
    float lowerTranslation_ = 0;
    float upperTranslation_ = 0;
    bool useMotor_ = false;
    float motorSpeed_ = 0;
    float maxMotorForce_ = 10000;
    float referenceAngle_ = 0;
    bool referenceMirrored_ = false;
};

}  // namespace eng
