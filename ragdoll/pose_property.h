#pragma once
#include "engine/scene/object.h"

namespace eng {
class GameObject;
}

namespace Quillmoor {

// Where one transform of the pose skeleton sits at rest, so a pose can be reset.
struct PoseProperty {
    eng::Ref<eng::GameObject> Transform;
    float LocalX = 0;
    float LocalY = 0;
    float LocalRotationZ = 0;
};

}  // namespace Quillmoor
