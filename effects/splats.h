#pragma once
#include <vector>

#include "engine/scene/object.h"

namespace eng {
class SpriteRenderer;
}

namespace Quillmoor {

// The blood splats alive in the scene, oldest first; stains leave it as they go.
struct Splats {
    static std::vector<eng::Ref<eng::SpriteRenderer>>& Live();
    static void Forget(const eng::SpriteRenderer* splat);
};

}  // namespace Quillmoor
