#pragma once
#include <memory>
#include <string>

#include "effects/masking/mask_type.h"
#include "engine/scene/component.h"

namespace eng {
class Material;
class Sprite;
}  // namespace eng

namespace Quillmoor::SpriteMask {

// A masking shape in the world: a sprite that is never drawn. Every sprite it
// clips shares its one material, which follows the mask every frame.
class Mask : public eng::Component {
    QM_COMPONENT(Mask)
  public:
    std::shared_ptr<eng::Material> _material;
    std::shared_ptr<eng::Sprite> maskSprite;
    MaskType maskType = MaskType::Hard_Inside_Lit;
    float alphaCutoff = 0.2f;

    std::string maskSpritePath() const { return maskSpritePath_; }
    void setMaskSpritePath(std::string path);

    // Made on first call with the type of that moment.
    const std::shared_ptr<eng::Material>& GetMaterial();

    void onLateUpdate() override;
    void onDisabled() override;

  private:
    std::string maskSpritePath_;
};

}  // namespace Quillmoor::SpriteMask
