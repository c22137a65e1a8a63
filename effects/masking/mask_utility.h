#pragma once
#include <array>
#include <memory>
#include <string>

#include "effects/masking/mask_type.h"
#include "engine/math/vec.h"

namespace eng {
class Material;
class Sprite;
class Transform;
}  // namespace eng

namespace Quillmoor::SpriteMask {

class Mask;

// The materials of the masking library. Every one of them draws with the
// sprite shader, which clips by the mask data its vertices carry.
struct MaskMaterialHandler {
    static const std::array<std::string, kMaskTypes>& MaskShaders();
    // A new material for masks of this type, named as its shader.
    static std::shared_ptr<eng::Material> GetMaskInstance(MaskType type);
    static const std::shared_ptr<eng::Material>& DefaultLit();
    static const std::shared_ptr<eng::Material>& DefaultUnlit();
};

// Writes a mask's shape and placement into a mask material.
struct MaskUtility {
    static void SetSprite(eng::Material& material, std::shared_ptr<eng::Sprite> sprite);
    static void SetTransform(eng::Material& material, const Mask& mask);
    static void SetTransform(eng::Material& material, const eng::Sprite& sprite,
                             const eng::Transform& transform);
    static void SetScale(eng::Material& material, eng::Vec2 scale);
    static void SetAlphaCutoff(eng::Material& material, float cutoff);
};

}  // namespace Quillmoor::SpriteMask
