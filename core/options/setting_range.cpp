#include "core/options/setting_range.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/util/log.h"

namespace Quillmoor {

namespace {
std::string text(float v) {
    char out[32];
    std::snprintf(out, sizeof out, "%g", static_cast<double>(v));
    return out;
}
}  // namespace

float HeldToRange(const std::string& name, float value, float fallback, float lowest,
                  float highest) {
    if (!std::isfinite(value)) {
        eng::logWarning("setting " + name + ": the stored value is not a number, using " +
                        text(fallback));
        return fallback;
    }
    float held = std::clamp(value, lowest, highest);
    if (held != value)
        eng::logWarning("setting " + name + ": the stored " + text(value) + " is outside " +
                        text(lowest) + " to " + text(highest) + ", using " + text(held));
    return held;
}

}  // namespace Quillmoor
