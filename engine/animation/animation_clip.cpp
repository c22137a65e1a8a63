#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace eng {

void AnimationClip::setCurve(const std::string& path, AnimatedProperty property,
                             AnimationCurve curve) {
    for (CurveBinding& b : curves_)
        if (b.path == path && b.property == property) {
            b.curve = std::move(curve);
            return;
        }
    curves_.push_back({path, property, std::move(curve)});
}

void AnimationClip::addEvent(AnimationEvent event) {
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

float AnimationClip::length() const {
    float end = 0;
    for (const CurveBinding& b : curves_)
        if (!b.curve.empty()) end = std::max(end, b.curve.keys().back().time);
    if (!events_.empty()) end = std::max(end, events_.back().time);
    return end;
}

float AnimationClip::wrapTime(double time) const {
    double len = length();
    if (len <= 0) return 0;
    switch (wrapMode) {
        case WrapMode::Loop: {
            double r = std::fmod(time, len);
            return static_cast<float>(r < 0 ? r + len : r);
        }
        case WrapMode::PingPong: {
            double r = std::fmod(time, 2 * len);
            if (r < 0) r += 2 * len;
            return static_cast<float>(r > len ? 2 * len - r : r);
        }
        case WrapMode::ClampForever:
            break;
    }
    return static_cast<float>(std::clamp(time, 0.0, len));
}

void AnimationClip::makeRotationsContinuous() {
    for (CurveBinding& b : curves_)
        if (isRotation(b.property)) b.curve.unwrapAngles();
}

}  // namespace eng
