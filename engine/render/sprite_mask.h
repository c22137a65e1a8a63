#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/vec.h"

namespace eng {

class Sprite;
class Texture;

// Clips the sprites that draw with a material to the shape of another sprite
// placed in the world, whose picture is never drawn itself. The clipping is
// done per pixel by the sprite shader from data carried in each vertex, so
// masked sprites batch with plain ones: masks cost no draw calls.
struct SpriteMaskShape {
    std::shared_ptr<Sprite> sprite;
    Vec2 position;
    float angle = 0;  // radians; set through setAngle, which keeps its cosine and sine
    float cosAngle = 1, sinAngle = 0;
    Vec2 scale{0.01f, 0.01f};  // world units per mask texel; zero collapses the mask
    float alphaCutoff = 0.2f;  // hard edges: opaque above it
    bool inside = true;        // visible where the mask is opaque, else where it is clear
    bool soft = false;         // weighted by the mask's alpha instead of cut

    void setAngle(float radians);
};

// What the shader needs of a mask at one quad: the mask's texture coordinate at
// each corner, its rectangle there, and how to clip.
struct VertexMask {
    const Texture* texture = nullptr;
    Vec2 uv[4];
    Vec2 rectMin, rectMax;
    std::uint8_t mode = 0;  // 0 none; 1 hard inside, 2 hard outside, 3 soft inside, 4 soft outside
    std::uint8_t cutoff = 0;
};

// The mask data for a quad with these world corners; outside the mask's
// rectangle counts as clear.
VertexMask maskQuad(const SpriteMaskShape& mask, const Vec2 (&corners)[4]);

}  // namespace eng
