#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/render/sprites.h"
#include "engine/scene/fields.h"

QM_ENUM_NAMES(eng::SpriteDrawMode, "Simple", "Sliced");

namespace eng {

QM_COMPONENT_TYPE(SpriteRenderer, 0, f.base<Renderer>();
                  f.property("sprite", &SpriteRenderer::spritePath, &SpriteRenderer::setSpritePath);
                  f("color", &SpriteRenderer::color); f("flipX", &SpriteRenderer::flipX);
                  f("flipY", &SpriteRenderer::flipY); f("drawMode", &SpriteRenderer::drawMode);
                  f("size", &SpriteRenderer::size));

void SpriteRenderer::setSpritePath(std::string path) {
    sprite_ = path.empty() ? nullptr : Sprites::get(path);
    spritePath_ = std::move(path);
}

void SpriteRenderer::setSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    spritePath_.clear();
}

void SpriteRenderer::localRect(Vec2& lo, Vec2& hi) const {
    if (drawMode == SpriteDrawMode::Simple) {
        lo = sprite_->localMin();
        hi = sprite_->localMax();
        return;
    }
    const Vec2 pivot = sprite_->pivot();
    lo = {-pivot.x * size.x, -pivot.y * size.y};
    hi = lo + size;
}

bool SpriteRenderer::worldCorners(Vec2 (&out)[4]) const {
    if (!sprite_) return false;
    Vec2 lo, hi;
    localRect(lo, hi);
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

namespace {

// The three spans of one axis of a sliced sprite: the drawn coordinates and
// the matching texture coordinates. Borders wider than the drawn size share
// it in proportion.
void sliceAxis(float lo, float hi, float borderLo, float borderHi, float uvLo, float uvHi,
               float spriteSize, float (&at)[4], float (&uv)[4]) {
    const float drawn = hi - lo;
    const float fit = borderLo + borderHi > drawn && borderLo + borderHi > 0
                          ? drawn / (borderLo + borderHi)
                          : 1.0f;
    at[0] = lo;
    at[1] = lo + borderLo * fit;
    at[2] = hi - borderHi * fit;
    at[3] = hi;
    const float perUnit = spriteSize > 0 ? (uvHi - uvLo) / spriteSize : 0;
    uv[0] = uvLo;
    uv[1] = uvLo + borderLo * perUnit;
    uv[2] = uvHi - borderHi * perUnit;
    uv[3] = uvHi;
}

}  // namespace

void SpriteRenderer::drawSliced(GeometrySink& sink) const {
    Vec2 lo, hi;
    localRect(lo, hi);
    const auto& border = sprite_->border();
    const Vec2 uvLo = sprite_->uvMin(), uvHi = sprite_->uvMax(), spriteSize = sprite_->size();
    float xs[4], us[4], ys[4], vs[4];
    sliceAxis(lo.x, hi.x, border[0], border[2], uvLo.x, uvHi.x, spriteSize.x, xs, us);
    sliceAxis(lo.y, hi.y, border[1], border[3], uvLo.y, uvHi.y, spriteSize.y, ys, vs);
    const float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
    const Transform& t = transform();
    const Vec2 origin = t.position().xy();
    const Vec2 ax = t.transformVector({sx, 0}), ay = t.transformVector({0, sy});
    auto at = [&](int i, int j) { return origin + ax * xs[i] + ay * ys[j]; };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const Vec2 corners[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            const Vec2 uvs[4] = {
                {us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}};
            sink.quad(corners, uvs, color);
        }
}

void SpriteRenderer::draw(GeometrySink& sink) const {
    if (!sprite_) return;
    // A masked sprite batches with the plain ones: its mask travels in its
    // vertices (whole sprites only; sliced ones draw unclipped).
    const Material& material = *sharedMaterial();
    sink.use(sprite_->texture().get(),
             material.mask ? Material::defaultMaterial().get() : &material);
    if (drawMode == SpriteDrawMode::Sliced) {
        drawSliced(sink);
        return;
    }
    Vec2 corners[4];
    worldCorners(corners);
    Vec2 a = sprite_->uvMin(), b = sprite_->uvMax();
    const Vec2 uvs[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    if (material.mask) {
        sink.maskedQuad(corners, uvs, color, maskQuad(*material.mask, corners));
        return;
    }
    sink.quad(corners, uvs, color);
}

}  // namespace eng
