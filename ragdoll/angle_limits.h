#pragma once

namespace Quillmoor {

// A hinge's range, in degrees.
struct AngleLimits {
    float min = 0;
    float max = 0;
};

}  // namespace Quillmoor
