#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/render/sprites.h"
#include "engine/scene/fields.h"

namespace eng {

QM_COMPONENT_TYPE(SpriteRenderer, ExecutionOrder::Default, f.base<Renderer>();
                  f.property("sprite", &SpriteRenderer::spritePath, &SpriteRenderer::setSpritePath);
                  f("color", &SpriteRenderer::color); f("flipX", &SpriteRenderer::flipX);
                  f("flipY", &SpriteRenderer::flipY));

void SpriteRenderer::setSpritePath(std::string path) {
    sprite_ = path.empty() ? nullptr : Sprites::get(path);
    spritePath_ = std::move(path);
}

void SpriteRenderer::setSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    spritePath_.clear();
}

bool SpriteRenderer::worldCorners(Vec2 (&out)[4]) const {
    if (!sprite_) return false;
    Vec2 lo = sprite_->localMin(), hi = sprite_->localMax();
    // Mirroring flips the quad about the pivot; the texture corners stay put.
    const float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
    const Transform& t = transform();
    const Vec2 origin = t.position().xy();
    const Vec2 ax = t.transformVector({sx, 0}), ay = t.transformVector({0, sy});
    out[0] = origin + ax * lo.x + ay * lo.y;
    out[1] = origin + ax * hi.x + ay * lo.y;
    out[2] = origin + ax * hi.x + ay * hi.y;
    out[3] = origin + ax * lo.x + ay * hi.y;
    return true;
}

Rect SpriteRenderer::bounds() const {
    Vec2 c[4];
    if (!worldCorners(c)) {
        Vec2 p = transform().position().xy();
        return {p.x, p.y, 0, 0};
    }
    Vec2 lo = c[0], hi = c[0];
    for (Vec2 p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::fromMinMax(lo, hi);
}

void SpriteRenderer::draw(GeometrySink& sink) const {
    Vec2 corners[4];
    if (!worldCorners(corners)) return;
    Vec2 a = sprite_->uvMin(), b = sprite_->uvMax();
    const Vec2 uvs[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    const Material& material = *sharedMaterial();
    if (material.mask) {
        sink.use(sprite_->texture().get(), Material::defaultMaterial().get());
        sink.maskedQuad(corners, uvs, color, maskQuad(*material.mask, corners));
        return;
    }
    sink.use(sprite_->texture().get(), &material);
    sink.quad(corners, uvs, color);
}

}  // namespace eng
