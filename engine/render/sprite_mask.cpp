#include "engine/render/sprite_mask.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite.h"

namespace eng {
namespace {
constexpr Vec2 kNowhere{-4, -4};  // far outside any rectangle

std::uint8_t modeOf(const SpriteMaskShape& mask) {
    return static_cast<std::uint8_t>(1 + (mask.inside ? 0 : 1) + (mask.soft ? 2 : 0));
}
}  // namespace

void SpriteMaskShape::setAngle(float radians) {
    angle = radians;
    cosAngle = std::cos(radians);
    sinAngle = std::sin(radians);
}

VertexMask maskQuad(const SpriteMaskShape& mask, const Vec2 (&corners)[4]) {
    VertexMask out;
    out.mode = modeOf(mask);
    out.cutoff = static_cast<std::uint8_t>(std::lround(clamp01(mask.alphaCutoff) * 255.0f));
    const Sprite* sprite = mask.sprite.get();
    if (!sprite) {
        for (Vec2& uv : out.uv) uv = kNowhere;
        return out;
    }
    out.texture = sprite->texture().get();
    out.rectMin = sprite->uvMin();
    out.rectMax = sprite->uvMax();
    const Rect rect = sprite->rect();
    // Turned back by the mask's angle.
    const float c = mask.cosAngle, s = -mask.sinAngle;
    const bool collapsed = mask.scale.x == 0 || mask.scale.y == 0;
    for (int i = 0; i < 4; ++i) {
        if (collapsed) {
            out.uv[i] = kNowhere;
            continue;
        }
        const Vec2 d = corners[i] - mask.position;
        const Vec2 turned{d.x * c - d.y * s, d.x * s + d.y * c};
        // Texels from the pivot, then the fraction of the rectangle.
        const float fx = turned.x / mask.scale.x / rect.width + sprite->pivot().x;
        const float fy = turned.y / mask.scale.y / rect.height + sprite->pivot().y;
        out.uv[i] = {out.rectMin.x + fx * (out.rectMax.x - out.rectMin.x),
                     out.rectMin.y + fy * (out.rectMax.y - out.rectMin.y)};
    }
    return out;
}

}  // namespace eng
