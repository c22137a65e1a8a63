#include "effects/masking/mask_utility.h"

#include <cmath>

#include "effects/masking/mask.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/scene/transform.h"

namespace Quillmoor::SpriteMask {

const std::array<std::string, kMaskTypes>& MaskMaterialHandler::MaskShaders() {
    static const std::array<std::string, kMaskTypes> names = {
        "SpriteMasks/Mono/Sprite-Mask-Hard-Inside-Lit",
        "SpriteMasks/Mono/Sprite-Mask-Hard-Inside-Unlit",
        "SpriteMasks/Mono/Sprite-Mask-Hard-Outside-Lit",
        "SpriteMasks/Mono/Sprite-Mask-Hard-Outside-Unlit",
        "SpriteMasks/Mono/Sprite-Mask-Soft-Inside-Lit",
        "SpriteMasks/Mono/Sprite-Mask-Soft-Inside-Unlit",
        "SpriteMasks/Mono/Sprite-Mask-Soft-Outside-Lit",
        "SpriteMasks/Mono/Sprite-Mask-Soft-Outside-Unlit",
    };
    return names;
}

std::shared_ptr<eng::Material> MaskMaterialHandler::GetMaskInstance(MaskType type) {
    auto material = std::make_shared<eng::Material>("sprite");
    material->setName(MaskShaders()[static_cast<int>(type)]);
    material->mask = std::make_shared<eng::SpriteMaskShape>();
    material->mask->inside = IsInside(type);
    material->mask->soft = !IsHard(type);
    return material;
}

// The scene has no 2D lights, so lit and unlit sprites draw alike.
const std::shared_ptr<eng::Material>& MaskMaterialHandler::DefaultLit() {
    static const std::shared_ptr<eng::Material> m = [] {
        auto d = std::make_shared<eng::Material>("sprite");
        d->setName("DefaultLit");
        return d;
    }();
    return m;
}

const std::shared_ptr<eng::Material>& MaskMaterialHandler::DefaultUnlit() {
    static const std::shared_ptr<eng::Material> m = [] {
        auto d = std::make_shared<eng::Material>("sprite");
        d->setName("DefaultUnlit");
        return d;
    }();
    return m;
}

void MaskUtility::SetSprite(eng::Material& material, std::shared_ptr<eng::Sprite> sprite) {
    if (material.mask) material.mask->sprite = std::move(sprite);
}

void MaskUtility::SetTransform(eng::Material& material, const Mask& mask) {
    if (const eng::Sprite* sprite = mask.maskSprite.get())
        SetTransform(material, *sprite, mask.transform());
}

void MaskUtility::SetTransform(eng::Material& material, const eng::Sprite& sprite,
                               const eng::Transform& transform) {
    if (!material.mask) return;
    const eng::Vec3 scale = transform.lossyScale();
    material.mask->position = transform.position().xy();
    material.mask->scale = {scale.x / sprite.pixelsPerUnit(), scale.y / sprite.pixelsPerUnit()};
    float degrees = std::fmod(transform.rotation(), 360.0f);
    if (degrees < 0) degrees += 360.0f;
    material.mask->setAngle(degrees * eng::kDeg2Rad);
}

void MaskUtility::SetScale(eng::Material& material, eng::Vec2 scale) {
    if (material.mask) material.mask->scale = scale;
}

void MaskUtility::SetAlphaCutoff(eng::Material& material, float cutoff) {
    if (material.mask) material.mask->alphaCutoff = cutoff;
}

}  // namespace Quillmoor::SpriteMask
