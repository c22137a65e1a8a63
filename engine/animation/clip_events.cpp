#include "engine/animation/clip_events.h"

#include <cmath>

namespace eng {
namespace {
// A frame spanning more passes than this is a stall; older passes are dropped.
constexpr double kMaxPasses = 64;
}  // namespace

std::vector<const AnimationEvent*> eventsPassed(const AnimationClip& clip, double from, double to) {
    std::vector<const AnimationEvent*> out;
    const auto& events = clip.events();
    if (to <= from || events.empty()) return out;
    double len = clip.length();
    bool repeats = clip.wrapMode != AnimationClip::WrapMode::ClampForever && len > 0;
    if (!repeats) {
        for (const AnimationEvent& e : events)
            if (e.time >= from && e.time < to) out.push_back(&e);
        return out;
    }
    bool pingPong = clip.wrapMode == AnimationClip::WrapMode::PingPong;
    double period = pingPong ? 2 * len : len;
    from = std::max(from, to - kMaxPasses * period);
    for (double base = std::floor(from / period) * period; base < to; base += period) {
        for (const AnimationEvent& e : events) {
            double t = base + e.time;
            if (t >= from && t < to) out.push_back(&e);
        }
        if (!pingPong) continue;
        // The way back meets the events in reverse order.
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            double t = base + period - it->time;
            if (it->time < len && t >= from && t < to) out.push_back(&*it);
        }
    }
    return out;
}

}  // namespace eng
