#include "engine/animation/ik/two_bone_ik.h"

#include <algorithm>
#include <cmath>

namespace eng {

TwoBoneAngles solveTwoBones(Vec2 root, float upperLength, float lowerLength, Vec2 target,
                            bool bendCounterClockwise) {
    Vec2 toTarget = target - root;
    float base = toTarget.sqrMagnitude() > 0 ? std::atan2(toTarget.y, toTarget.x) * kRad2Deg : 0;
    float a = std::fabs(upperLength), b = std::fabs(lowerLength);
    float d = std::clamp(toTarget.magnitude(), std::fabs(a - b), a + b);
    if (a <= 0 || d <= 0) return {base, base};
    float cosUpper = std::clamp((a * a + d * d - b * b) / (2 * a * d), -1.0f, 1.0f);
    float bend = std::acos(cosUpper) * kRad2Deg;
    float upper = base + (bendCounterClockwise ? bend : -bend);
    Vec2 joint = root + rotate({a, 0}, upper);
    Vec2 end = root + rotate({d, 0}, base);
    Vec2 lowerDir = end - joint;
    float lower =
        lowerDir.sqrMagnitude() > 0 ? std::atan2(lowerDir.y, lowerDir.x) * kRad2Deg : upper;
    return {upper, lower};
}

}  // namespace eng
