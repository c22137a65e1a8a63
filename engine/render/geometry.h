#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/vec.h"

namespace eng {

class Texture;
class Material;
class Sprite;

// One vertex of the sprite shader: world position, texture coordinate and a
// premultiplied colour.
struct Vertex {
    float x, y;
    float u, v;
    std::uint8_t r, g, b, a;
};

// A run of triangles drawn with one texture and one material: one draw call.
struct Batch {
    const Texture* texture = nullptr;
    const Material* material = nullptr;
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
    // A convex polygon as a fan of triangles from its first point, in one colour.
    void fan(std::span<const Vec2> points, std::span<const Vec2> uvs, Color color);

  private:
    std::uint32_t vertex(Vec2 p, Vec2 uv, Color c);
    void extend(std::uint32_t indexCount);
    DrawList& list_;
    const Texture* texture_ = nullptr;
    const Material* material_ = nullptr;
};

}  // namespace eng
