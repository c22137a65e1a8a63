#pragma once
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class Material;
}

namespace Quillmoor::SpriteMask {

class Mask;

// A sprite clipped by a mask: it draws with the mask's material while enabled.
class MaskedSprite : public eng::Component {
    QM_COMPONENT(MaskedSprite)
  public:
    std::shared_ptr<eng::Material> UnmaskedMaterial;
    eng::Ref<SpriteMask::Mask> Mask;

    void ApplyMask();
    void onEnabled() override;
    void onDisabled() override;
};

}  // namespace Quillmoor::SpriteMask
