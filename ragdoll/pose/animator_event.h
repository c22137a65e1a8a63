#pragma once
#include <string>

#include "engine/scene/component.h"

namespace Quillmoor {

class Stickman;

// The operations a pose clip's events call, beside the animator: pushes,
// knockouts and influence overrides for the character in the parents.
class AnimatorEvent : public eng::Component {
    QM_COMPONENT(AnimatorEvent)
  public:
    // Only while the back foot stands on something.
    void PushX(float x);
    void PushY(float y);
    void Knockout(float time);
    // "time-influence", for example "2-0.5"; a malformed text throws.
    void FreezeBodyPartsInfluence(const std::string& timeInfluence);
    void StopRotatingPoseToSurface();
    void StopRotatingPoseToHips();

  private:
    Stickman* owner() const;
    void pushAll(float x, float y);
};

// The two numbers of a "time-influence" text, read with a decimal point.
struct TimeAndInfluence {
    float time = 0;
    float influence = 0;
};
TimeAndInfluence ParseTimeAndInfluence(const std::string& text);

}  // namespace Quillmoor
