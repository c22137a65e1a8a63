#pragma once
#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace eng {

// Simple: the sprite at its own size. Sliced: stretched to `size`, its
// borders kept at their width (a plank's ends stay square at any length).
enum class SpriteDrawMode { Simple, Sliced };

// Draws one sprite at its object's transform, tinted, optionally mirrored.
class SpriteRenderer : public Renderer {
    QM_COMPONENT(SpriteRenderer)
  public:
    // The sprite by resource path; "" for none.
    std::string spritePath() const { return spritePath_; }
    void setSpritePath(std::string path);
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    // A sprite made at run time (a user picture); the path is cleared.
    void setSprite(std::shared_ptr<Sprite> sprite);

    Color color;
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    // The drawn size when sliced, in units.
    Vec2 size{1, 1};

    Rect bounds() const override;
    void draw(GeometrySink& sink) const override;
    // Corners of the drawn quad in world space, counter-clockwise from the
    // bottom-left of the sprite.
    bool worldCorners(Vec2 (&out)[4]) const;

  private:
    // The drawn rectangle in the object's space, before mirroring.
    void localRect(Vec2& lo, Vec2& hi) const;
    void drawSliced(GeometrySink& sink) const;
    std::string spritePath_;
    std::shared_ptr<Sprite> sprite_;
};

}  // namespace eng
