#include "engine/animation/animation_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/vec.h"

namespace eng {

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::constant(float value) {
    return AnimationCurve({{0, value, 0, 0}});
}

void AnimationCurve::sortKeys() {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

void AnimationCurve::addKey(Key key) {
    keys_.push_back(key);
    sortKeys();
}

bool AnimationCurve::addKey(float time, float value) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), time,
                               [](const Key& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == time) return false;
    std::size_t i = static_cast<std::size_t>(at - keys_.begin());
    keys_.insert(at, Key{time, value});
    if (i > 0) smoothTangent(i - 1);
    smoothTangent(i);
    if (i + 1 < keys_.size()) smoothTangent(i + 1);
    return true;
}

void AnimationCurve::smoothTangent(std::size_t i) {
    float t = 0;
    if (i > 0 && i + 1 < keys_.size()) {
        float dt = keys_[i + 1].time - keys_[i - 1].time;
        t = dt != 0 ? (keys_[i + 1].value - keys_[i - 1].value) / dt : 0;
    }
    keys_[i].inTangent = keys_[i].outTangent = t;
}

void AnimationCurve::smoothTangents() {
    for (std::size_t i = 0; i < keys_.size(); ++i) smoothTangent(i);
}

void AnimationCurve::unwrapAngles() {
    for (std::size_t i = 1; i < keys_.size(); ++i)
        keys_[i].value = keys_[i - 1].value + deltaAngle(keys_[i - 1].value, keys_[i].value);
    smoothTangents();
}

float AnimationCurve::wrapTime(float time) const {
    float start = keys_.front().time, end = keys_.back().time, len = end - start;
    if (len <= 0) return start;
    Wrap w = time < start ? preWrap : time > end ? postWrap : Wrap::ClampForever;
    switch (w) {
        case Wrap::ClampForever:
            return std::clamp(time, start, end);
        case Wrap::Loop: {
            float r = std::fmod(time - start, len);
            return start + (r < 0 ? r + len : r);
        }
        case Wrap::PingPong: {
            float r = std::fmod(time - start, 2 * len);
            if (r < 0) r += 2 * len;
            return start + (r > len ? 2 * len - r : r);
        }
    }
    return time;
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (keys_.size() == 1) return keys_[0].value;
    time = wrapTime(time);
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
    if (it == keys_.begin()) return keys_.front().value;
    if (it == keys_.end()) return keys_.back().value;
    const Key& a = *(it - 1);
    const Key& b = *it;
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float s = (time - a.time) / dt;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;  // stepped
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace eng
