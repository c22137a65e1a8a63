#pragma once
#include "engine/time/time.h"

namespace eng {

// Which clock drives a player: game time (stops with the time scale) or real time.
enum class AnimationUpdateMode { Normal, UnscaledTime };

inline float animationDeltaTime(AnimationUpdateMode mode) {
    return mode == AnimationUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                     : Time::deltaTime();
}

// Players pose their objects after the frame's updates and before other
// after-frame steps; inverse kinematics then bends limbs toward their targets.
inline constexpr int kAnimationExecutionOrder = -200;
inline constexpr int kInverseKinematicsExecutionOrder = -190;

}  // namespace eng
