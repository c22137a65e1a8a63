#pragma once
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/render/texture.h"

namespace eng {

// A shape that cannot be read; the message names the shape and the problem.
struct VectorShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A fill: one colour, or two blended along a line (linear) or outward from a
// centre (radial).
struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Color from, to;
    Vec2 start, end;  // linear: the line; radial: the centre in start
    float radius = 1;
    Color at(Vec2 p) const;
};

// One filled or stroked shape, in sprite units (the sprite's local space).
// Every shape is described by its signed distance (negative inside), which
// gives exact anti-aliased coverage at any resolution.
struct VectorShape {
    enum class Kind { Circle, Rect, Capsule, Polygon, Line };
    Kind kind = Kind::Circle;
    Vec2 center;               // circle, rect
    float radius = 0;          // circle, capsule, rect corners
    Vec2 size;                 // rect
    float rotation = 0;        // rect, degrees
    std::vector<Vec2> points;  // capsule (two), polygon, line
    bool closed = false;       // line
    float width = 0;           // line
    bool filled = false;
    Paint fill;
    float strokeWidth = 0;  // an outline centred on the edge, when above 0
    Color stroke;

    float signedDistance(Vec2 p) const;
    // Bounds of the painted area, strokes included.
    Rect bounds() const;
};

struct VectorDrawing {
    std::vector<VectorShape> shapes;
    Rect bounds() const;
};

// Reads {"shapes": [...]}; each shape is one of
//   {"circle": [x, y], "radius": r}
//   {"rect": [x, y], "size": [w, h], "radius": corner, "rotation": degrees}
//   {"capsule": [[x0, y0], [x1, y1]], "radius": r}
//   {"polygon": [[x, y], ...]}
//   {"line": [[x, y], ...], "width": w, "closed": false}
// with "fill": colour (lines: "color"), and optional "stroke": colour and
// "strokeWidth". Colours are "#rrggbb", "#rrggbbaa" or [r, g, b, a]. A fill
// may also be {"linear": [[x0, y0], [x1, y1]], "colors": [from, to]} or
// {"radial": [x, y], "radius": r, "colors": [inner, outer]}.
VectorDrawing parseVectorDrawing(const nlohmann::json& node);

// Paints the drawing into a texture covering `area` (units) at the given
// resolution; pixel edges get their fractional coverage.
std::unique_ptr<Texture> rasterize(const VectorDrawing& drawing, Rect area, float pixelsPerUnit);

}  // namespace eng
