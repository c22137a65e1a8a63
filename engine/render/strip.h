#pragma once
#include <vector>

#include "engine/math/rect.h"
#include "engine/render/geometry.h"

namespace eng {

class Sprite;

struct StripPoint {
    Vec2 position;
    float width = 0;
    Color color;
};

enum class LineTextureMode { Stretch, Tile };

// A ribbon through points with mitred joins, the sprite stretched along it or
// repeated every `tileLength` world units (split into pieces, so atlas sprites
// tile too).
void drawStrip(GeometrySink& sink, const std::vector<StripPoint>& points, const Sprite& sprite,
               LineTextureMode mode, float tileLength);

// Bounds of a strip's points grown by half their width.
Rect stripBounds(const std::vector<StripPoint>& points);

}  // namespace eng
