#pragma once
#include <memory>
#include <span>

#include "engine/animation/animation_clip.h"

namespace eng {
class Transform;
}

namespace Quillmoor {

struct Posimation;

// The clip that plays a posimation on a pose skeleton: for each handle, its
// keys on curves of its local position x, y and local Euler z, bound by the
// handle's path below the skeleton root "Pose". Looping when it repeats, else
// holding its last pose. Throws std::invalid_argument for a handle outside a
// skeleton.
std::shared_ptr<eng::AnimationClip> GetAnimationClip(const Posimation& posimation,
                                                     std::span<eng::Transform* const> handles);

// A stored angle as the clip keys it: the remainder of z / 360 (the sign of
// z), less a turn when above 180.
float PosimationKeyAngle(float z);

}  // namespace Quillmoor
