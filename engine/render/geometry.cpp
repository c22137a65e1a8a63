#include "engine/render/geometry.h"

#include <cmath>

namespace eng {
namespace {
std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f));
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

void GeometrySink::extend(std::uint32_t indexCount) {
    auto& batches = list_.batches;
    if (batches.empty() || batches.back().texture != texture_ ||
        batches.back().material != material_) {
        batches.push_back({texture_, material_,
                           static_cast<std::uint32_t>(list_.indices.size() - indexCount), 0});
    }
    batches.back().indexCount += indexCount;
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

}  // namespace eng
