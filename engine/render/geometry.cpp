#include "engine/render/geometry.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f);
}

// The colour as the shader takes it: premultiplied, a byte a channel.
struct Bytes {
    std::uint8_t r, g, b, a;
};
Bytes bytesOf(Color c) {
    float a = clamp01(c.a);
    return {byte(c.r * a), byte(c.g * a), byte(c.b * a), byte(a)};
}
}  // namespace

void GeometrySink::use(const Texture* texture, const Material* material) {
    texture_ = texture;
    material_ = material;
}

std::uint32_t GeometrySink::vertex(Vec2 p, Vec2 uv, Color c) {
    Bytes b = bytesOf(c);
    list_.vertices.push_back({p.x, p.y, uv.x, uv.y, b.r, b.g, b.b, b.a});
    return static_cast<std::uint32_t>(list_.vertices.size() - 1);
}

void GeometrySink::extend(std::uint32_t indexCount, const Texture* maskTexture) {
    auto& batches = list_.batches;
    const bool maskFits = !maskTexture || batches.empty() || !batches.back().maskTexture ||
                          batches.back().maskTexture == maskTexture;
    if (batches.empty() || batches.back().texture != texture_ ||
        batches.back().material != material_ || !maskFits) {
        batches.push_back({texture_, material_, nullptr,
                           static_cast<std::uint32_t>(list_.indices.size() - indexCount), 0});
    }
    if (maskTexture) batches.back().maskTexture = maskTexture;
    batches.back().indexCount += indexCount;
}

void GeometrySink::maskedQuad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color color,
                              const VertexMask& mask) {
    auto unit = [](float v) {
        return static_cast<std::uint16_t>(std::lround(clamp01(v) * 65535.0f));
    };
    const std::uint16_t rect[4] = {unit(mask.rectMin.x), unit(mask.rectMin.y), unit(mask.rectMax.x),
                                   unit(mask.rectMax.y)};
    std::uint32_t i0 = 0;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t at = vertex(corners[i], uvs[i], color);
        if (i == 0) i0 = at;
        Vertex& v = list_.vertices[at];
        v.mu = mask.uv[i].x;
        v.mv = mask.uv[i].y;
        std::copy(std::begin(rect), std::end(rect), v.rect);
        v.maskMode = mask.mode;
        v.maskCutoff = mask.cutoff;
    }
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(i0 + k);
    extend(6, mask.texture);
}

// One colour: its bytes worked out once for the four corners.
void GeometrySink::quad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color color) {
    Bytes b = bytesOf(color);
    auto i0 = static_cast<std::uint32_t>(list_.vertices.size());
    for (int k = 0; k < 4; ++k)
        list_.vertices.push_back(
            {corners[k].x, corners[k].y, uvs[k].x, uvs[k].y, b.r, b.g, b.b, b.a});
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(i0 + k);
    extend(6);
}

void GeometrySink::quad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], const Color (&colors)[4]) {
    std::uint32_t i0 = vertex(corners[0], uvs[0], colors[0]);
    vertex(corners[1], uvs[1], colors[1]);
    vertex(corners[2], uvs[2], colors[2]);
    vertex(corners[3], uvs[3], colors[3]);
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(i0 + k);
    extend(6);
}

void GeometrySink::fan(std::span<const Vec2> points, std::span<const Vec2> uvs, Color color) {
    const std::size_t n = std::min(points.size(), uvs.size());
    if (n < 3) return;
    const std::uint32_t first = vertex(points[0], uvs[0], color);
    for (std::size_t i = 1; i < n; ++i) vertex(points[i], uvs[i], color);
    for (std::uint32_t i = 1; i + 1 < n; ++i)
        for (std::uint32_t k : {0u, i, i + 1}) list_.indices.push_back(first + k);
    extend(static_cast<std::uint32_t>(3 * (n - 2)));
}

}  // namespace eng
