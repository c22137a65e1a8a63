#pragma once
#include "engine/physics/joint.h"

namespace eng {

// Holds the bodies in their relative placement (a weld). At frequency 0 it is
// rigid; above, its turning gives like a spring of that frequency.
class FixedJoint final : public AnchoredJoint {
    QM_COMPONENT(FixedJoint)
  public:
    float frequency() const { return frequency_; }
    void setFrequency(float hertz);
    float dampingRatio() const { return dampingRatio_; }
    void setDampingRatio(float ratio);
    // The relative rotation it holds, degrees.
    float referenceAngle() const;

  protected:
    void configure(const detail::JointFrame& frame) override;
    b2Joint* create(detail::JointFrame& frame) override;
    void massChanged() override;

  private:
    float frequency_ = 0;
    float dampingRatio_ = 0;
    float referenceAngle_ = 0;
    bool referenceMirrored_ = false;
};

}  // namespace eng
