#pragma once
#include <string>
#include <vector>

#include "engine/animation/animated_property.h"
#include "engine/animation/animation_curve.h"

namespace eng {

// A named operation a clip calls at a moment of its time line, with one
// argument of each kind; the receiver takes the one it wants.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
};

// One curve driving one property of the transform at a path below the
// animated object ("" is the object itself, "Hips/Chest" a grandchild).
struct CurveBinding {
    std::string path;
    AnimatedProperty property;
    AnimationCurve curve;
};

// Key-framed transform values and events over time, loaded from
// assets/animations/ (AnimationClips) or built in code.
class AnimationClip {
  public:
    using WrapMode = AnimationCurve::Wrap;

    std::string name;
    WrapMode wrapMode = WrapMode::ClampForever;

    // Replaces the curve already bound to that path and property.
    void setCurve(const std::string& path, AnimatedProperty property, AnimationCurve curve);
    void addEvent(AnimationEvent event);
    const std::vector<CurveBinding>& curves() const { return curves_; }
    // In time order.
    const std::vector<AnimationEvent>& events() const { return events_; }

    // The last key or event time.
    float length() const;
    // A playing time as a time on the clip, by the wrap mode.
    float wrapTime(double time) const;
    // Unwraps every rotation curve, so turning between keys takes the short way.
    void makeRotationsContinuous();

  private:
    std::vector<CurveBinding> curves_;
    std::vector<AnimationEvent> events_;
};

}  // namespace eng
