#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/vec.h"
#include "engine/render/sprite_mask.h"

namespace eng {

class Texture;
class Material;
class Sprite;

// One vertex of the sprite shader: world position, texture coordinate, a
// premultiplied colour, and the mask that clips it (mode 0: none).
struct Vertex {
    float x, y;
    float u, v;
    std::uint8_t r, g, b, a;
    float mu = 0, mv = 0;                  // mask texture coordinate
    std::uint16_t rect[4] = {0, 0, 0, 0};  // the mask's rectangle, normalised
    std::uint8_t maskMode = 0, maskCutoff = 0, pad0 = 0, pad1 = 0;
};

// A run of triangles drawn with one texture and one material: one draw call.
// Masked geometry adds the mask's texture; unmasked geometry joins any batch.
struct Batch {
    const Texture* texture = nullptr;
    const Material* material = nullptr;
    const Texture* maskTexture = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct DrawList {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Batch> batches;
    void clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

// What renderers write their triangles into. Consecutive geometry with the
// same texture and material joins the current batch.
class GeometrySink {
  public:
    explicit GeometrySink(DrawList& list) : list_(list) {}

    // Switches texture and material for what follows.
    void use(const Texture* texture, const Material* material);
    // A quad: corners counter-clockwise from the bottom-left, with their
    // texture coordinates, all in one colour.
    void quad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color color);
    // A quad with a colour per corner.
    void quad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], const Color (&colors)[4]);
    // A quad clipped by a mask.
    void maskedQuad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color color,
                    const VertexMask& mask);
    // A convex polygon as a fan of triangles from its first point, in one colour.
    void fan(std::span<const Vec2> points, std::span<const Vec2> uvs, Color color);

  private:
    std::uint32_t vertex(Vec2 p, Vec2 uv, Color c);
    void extend(std::uint32_t indexCount, const Texture* maskTexture = nullptr);
    DrawList& list_;
    const Texture* texture_ = nullptr;
    const Material* material_ = nullptr;
};

}  // namespace eng
