#include "effects/masking/masked_sprite.h"

#include "effects/masking/mask.h"
#include "effects/masking/mask_utility.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"

namespace Quillmoor::SpriteMask {

QM_COMPONENT_TYPE(MaskedSprite, 0, f("Mask", &MaskedSprite::Mask));

void MaskedSprite::ApplyMask() {
    auto* renderer = getComponent<eng::SpriteRenderer>();
    SpriteMask::Mask* mask = Mask.get();
    if (renderer && mask) renderer->setSharedMaterial(mask->GetMaterial());
}

void MaskedSprite::onEnabled() {
    ApplyMask();
}

void MaskedSprite::onDisabled() {
    auto* renderer = getComponent<eng::SpriteRenderer>();
    if (!renderer) return;
    if (UnmaskedMaterial) {
        renderer->setSharedMaterial(UnmaskedMaterial);
        return;
    }
    const SpriteMask::Mask* mask = Mask.get();
    const bool unlit = !mask || IsUnlit(mask->maskType);
    renderer->setSharedMaterial(unlit ? MaskMaterialHandler::DefaultUnlit()
                                      : MaskMaterialHandler::DefaultLit());
}

}  // namespace Quillmoor::SpriteMask
