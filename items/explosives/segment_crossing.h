#pragma once
#include "engine/math/vec.h"

namespace Quillmoor {

// Whether the segments p–q and a–b cross, end points included; parallel
// segments never do.
inline bool SegmentsCross(eng::Vec2 p, eng::Vec2 q, eng::Vec2 a, eng::Vec2 b) {
    eng::Vec2 r = q - p, s = b - a;
    float det = eng::cross(r, s);
    if (det == 0) return false;
    float along = eng::cross(a - p, s) / det;
    float across = eng::cross(a - p, r) / det;
    return along >= 0 && along <= 1 && across >= 0 && across <= 1;
}

}  // namespace Quillmoor
