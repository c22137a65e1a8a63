#pragma once

namespace eng {

enum class EaseType { Linear, EaseIn, EaseOut, EaseInOut };

// Progress along an easing curve: t in [0, 1] (clamped) to [0, 1], with 0 at
// 0 and 1 at 1. The eased kinds are cubic.
float ease(EaseType type, float t);

}  // namespace eng
