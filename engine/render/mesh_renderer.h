#pragma once
#include <memory>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace eng {

// Draws a flat polygon (convex or not) in its object's space, textured from a
// sprite's picture through an affine map: the texture coordinate of a local
// point p is uvOrigin + uvPerX * p.x + uvPerY * p.y. Pieces cut from a sprite
// keep the part of the picture they were cut from this way.
class MeshRenderer : public Renderer {
    QM_COMPONENT(MeshRenderer)
  public:
    std::vector<Vec2> outline() const { return outline_; }
    void setOutline(std::vector<Vec2> outline);
    // The picture comes from the sprite's texture; the sprite's own rect is not used.
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

    Vec2 uvOrigin;
    Vec2 uvPerX;
    Vec2 uvPerY;
    Color color;

    Vec2 uvAt(Vec2 local) const { return uvOrigin + uvPerX * local.x + uvPerY * local.y; }

    Rect bounds() const override;
    void draw(GeometrySink& sink) const override;

  private:
    std::vector<Vec2> outline_;
    std::vector<std::vector<Vec2>> convexParts_;
    std::shared_ptr<Sprite> sprite_;
};

}  // namespace eng
