#pragma once
#include <vector>

#include "engine/animation/animation_clip.h"

namespace eng {

// The events a clip's play time passes going forward from `from` (included)
// to `to` (excluded), in order: each once per pass through a looping clip.
std::vector<const AnimationEvent*> eventsPassed(const AnimationClip& clip, double from, double to);

}  // namespace eng
