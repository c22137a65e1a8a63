#pragma once
#include "engine/time/time.h"

namespace eng {

// Which clock drives a player: game time (stops with the time scale) or real time.
enum class AnimationUpdateMode { Normal, UnscaledTime };

inline float animationDeltaTime(AnimationUpdateMode mode) {
    return mode == AnimationUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                     : Time::deltaTime();
}

}  // namespace eng
