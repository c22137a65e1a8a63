#include "effects/masking/mask.h"

#include "effects/masking/mask_utility.h"
#include "engine/render/material.h"
#include "engine/render/sprites.h"
#include "engine/scene/fields.h"

QM_ENUM_NAMES(Quillmoor::SpriteMask::MaskType, "Hard_Inside_Lit", "Hard_Inside_Unlit",
              "Hard_Outside_Lit", "Hard_Outside_Unlit", "Soft_Inside_Lit", "Soft_Inside_Unlit",
              "Soft_Outside_Lit", "Soft_Outside_Unlit");

namespace Quillmoor::SpriteMask {

QM_COMPONENT_TYPE(Mask, 0,
                  f.property("maskSprite", &Mask::maskSpritePath, &Mask::setMaskSpritePath);
                  f("maskType", &Mask::maskType); f("alphaCutoff", &Mask::alphaCutoff));

void Mask::setMaskSpritePath(std::string path) {
    maskSprite = path.empty() ? nullptr : eng::Sprites::get(path);
    maskSpritePath_ = std::move(path);
}

const std::shared_ptr<eng::Material>& Mask::GetMaterial() {
    if (!_material) {
        _material = MaskMaterialHandler::GetMaskInstance(maskType);
        if (maskSprite) MaskUtility::SetSprite(*_material, maskSprite);
        // Placed at once: what it clips may be drawn before its next frame.
        onLateUpdate();
    }
    return _material;
}

void Mask::onLateUpdate() {
    if (!_material || !maskSprite) return;
    MaskUtility::SetTransform(*_material, *this);
    if (IsHard(maskType)) MaskUtility::SetAlphaCutoff(*_material, alphaCutoff);
}

void Mask::onDisabled() {
    if (_material) MaskUtility::SetScale(*_material, {0, 0});
}

}  // namespace Quillmoor::SpriteMask
