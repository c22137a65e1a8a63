#include "engine/render/strip.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite.h"

namespace eng {
namespace {

Vec2 perpendicular(Vec2 v) {
    return {-v.y, v.x};
}

Color mix(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// Half-width offsets of each point, mitred at joins (capped so sharp turns
// do not spike).
std::vector<Vec2> offsets(const std::vector<StripPoint>& pts) {
    const std::size_t n = pts.size();
    std::vector<Vec2> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 in = i > 0 ? (pts[i].position - pts[i - 1].position).normalized() : Vec2{};
        Vec2 outDir = i + 1 < n ? (pts[i + 1].position - pts[i].position).normalized() : Vec2{};
        if (in == Vec2{}) in = outDir;
        if (outDir == Vec2{}) outDir = in;
        Vec2 normal = perpendicular((in + outDir).normalized());
        if (normal == Vec2{}) normal = perpendicular(in);
        float cosHalf = dot(normal, perpendicular(in));
        float miter = cosHalf > 0.5f ? 1.0f / cosHalf : 2.0f;
        out[i] = normal * (pts[i].width * 0.5f * miter);
    }
    return out;
}

}  // namespace

Rect stripBounds(const std::vector<StripPoint>& pts) {
    if (pts.empty()) return {};
    Vec2 lo{kInfinity, kInfinity}, hi{-kInfinity, -kInfinity};
    for (const StripPoint& p : pts) {
        float h = p.width * 0.5f * 2.0f;  // the mitre can double the half width
        lo = {std::min(lo.x, p.position.x - h), std::min(lo.y, p.position.y - h)};
        hi = {std::max(hi.x, p.position.x + h), std::max(hi.y, p.position.y + h)};
    }
    return Rect::fromMinMax(lo, hi);
}

void drawStrip(GeometrySink& sink, const std::vector<StripPoint>& pts, const Sprite& sprite,
               LineTextureMode mode, float tileLength) {
    if (pts.size() < 2) return;
    std::vector<Vec2> off = offsets(pts);
    std::vector<float> along(pts.size(), 0);
    for (std::size_t i = 1; i < pts.size(); ++i)
        along[i] = along[i - 1] + distance(pts[i - 1].position, pts[i].position);
    const float total = along.back();
    const Vec2 uvA = sprite.uvMin(), uvB = sprite.uvMax();
    const bool tile = mode == LineTextureMode::Tile && tileLength > 0;

    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        float u0 = tile ? along[i] / tileLength : (total > 0 ? along[i] / total : 0);
        float u1 = tile ? along[i + 1] / tileLength : (total > 0 ? along[i + 1] / total : 1);
        // Pieces end at every whole tile so each maps into the sprite's rect.
        float start = u0;
        for (;;) {
            float end = tile ? std::min(u1, std::floor(start) + 1.0f) : u1;
            float t0 = u1 > u0 ? (start - u0) / (u1 - u0) : 0;
            float t1 = u1 > u0 ? (end - u0) / (u1 - u0) : 1;
            float f0 = tile ? start - std::floor(start) : start;
            float f1 = tile ? end - std::floor(start) : end;
            Vec2 c0 = lerp(pts[i].position, pts[i + 1].position, t0);
            Vec2 c1 = lerp(pts[i].position, pts[i + 1].position, t1);
            Vec2 o0 = lerp(off[i], off[i + 1], t0), o1 = lerp(off[i], off[i + 1], t1);
            Color k0 = mix(pts[i].color, pts[i + 1].color, t0);
            Color k1 = mix(pts[i].color, pts[i + 1].color, t1);
            float x0 = lerp(uvA.x, uvB.x, f0), x1 = lerp(uvA.x, uvB.x, f1);
            const Vec2 corners[4] = {c0 - o0, c1 - o1, c1 + o1, c0 + o0};
            const Vec2 uvs[4] = {{x0, uvA.y}, {x1, uvA.y}, {x1, uvB.y}, {x0, uvB.y}};
            const Color colors[4] = {k0, k1, k1, k0};
            sink.quad(corners, uvs, colors);
            if (end >= u1) break;
            start = end;
        }
    }
}

}  // namespace eng
