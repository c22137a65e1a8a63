#pragma once
#include <memory>
#include <string>

#include "engine/math/vec.h"
#include "engine/ui/widget.h"

namespace eng {
class Material;
class RenderTexture;
class Sprite;
class Texture;
}  // namespace eng

namespace eng::ui {

// A picture (a sprite by resource path or made at run time, or a whole
// texture of CPU pixels, or what a camera last drew into a render texture), or a plain, optionally
// rounded panel of colour when it has neither. Tinted by `color`; takes the pointer when
// `raycastTarget`. Its material's named floats shape how it is drawn: "_OutlineAlpha" (0 to 1)
// fades in an outline of "_OutlineWidth" reference pixels (4 unless set) in
// the colour "_OutlineColor" (white unless set).
class Image final : public Widget {
    QM_COMPONENT(Image)
  public:
    Color color;
    bool preserveAspect = false;
    float cornerRadius = 0;  // reference pixels, plain panels only
    bool raycastTarget = true;

    std::string spritePath() const { return spritePath_; }
    void setSpritePath(std::string path);
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    // A run-time sprite; the path is cleared.
    void setSprite(std::shared_ptr<Sprite> sprite);
    // A whole texture shown instead of a sprite.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    // A camera's target shown as it was last drawn (nothing before its first drawing).
    const std::shared_ptr<RenderTexture>& renderTexture() const { return renderTexture_; }
    void setRenderTexture(std::shared_ptr<RenderTexture> target) {
        renderTexture_ = std::move(target);
    }

    // The shared material by resource path, or none.
    std::string materialPath() const { return materialPath_; }
    void setMaterialPath(std::string path);
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This image's own material, copied from the shared one on first use, so
    // that changing it leaves the other images alone.
    Material& material();

  private:
    std::string spritePath_;
    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<RenderTexture> renderTexture_;
    std::string materialPath_;
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
};

}  // namespace eng::ui
