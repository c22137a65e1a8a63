#include "engine/camera/easing.h"

#include "engine/math/vec.h"

namespace eng {

float ease(EaseType type, float t) {
    t = clamp01(t);
    switch (type) {
        case EaseType::Linear:
            return t;
        case EaseType::EaseIn:
            return t * t * t;
        case EaseType::EaseOut: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case EaseType::EaseInOut:
            if (t < 0.5f) return 4 * t * t * t;
            float u = -2 * t + 2;
            return 1 - u * u * u / 2;
    }
    return t;
}

}  // namespace eng
