#pragma once
#include "engine/math/vec.h"

namespace eng {

// World directions (degrees) of the two bones of a limb.
struct TwoBoneAngles {
    float upper = 0;
    float lower = 0;
};

// Bends a limb of two bones, rooted at `root`, so its end reaches `target`;
// the joint between them goes to the counter-clockwise side of the line from
// root to target when bendCounterClockwise, else to the other side. A target
// out of reach gets a straight limb pointing at it; one too near for the bones
// gets the limb folded as far as they allow, pointing at it.
TwoBoneAngles solveTwoBones(Vec2 root, float upperLength, float lowerLength, Vec2 target,
                            bool bendCounterClockwise);

}  // namespace eng
