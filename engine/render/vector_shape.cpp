#include "engine/render/vector_shape.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/scene/fields.h"

namespace eng {

using json = nlohmann::json;

namespace {

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.sqrMagnitude();
    float t = len2 > 0 ? clamp01(dot(p - a, ab) / len2) : 0;
    return distance(p, a + ab * t);
}

float polygonDistance(Vec2 p, const std::vector<Vec2>& pts) {
    float best = kInfinity;
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        best = std::min(best, segmentDistance(p, pts[j], pts[i]));
        Vec2 a = pts[i], b = pts[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside ? -best : best;
}

float polylineDistance(Vec2 p, const std::vector<Vec2>& pts, bool closed) {
    float best = kInfinity;
    for (std::size_t i = 1; i < pts.size(); ++i)
        best = std::min(best, segmentDistance(p, pts[i - 1], pts[i]));
    if (closed && pts.size() > 2) best = std::min(best, segmentDistance(p, pts.back(), pts[0]));
    if (pts.size() == 1) best = distance(p, pts[0]);
    return best;
}

float roundedRectDistance(Vec2 p, Vec2 center, Vec2 size, float radius, float rotation) {
    Vec2 local = rotate(p - center, -rotation);
    float r = std::min({radius, size.x * 0.5f, size.y * 0.5f});
    Vec2 q{std::fabs(local.x) - size.x * 0.5f + r, std::fabs(local.y) - size.y * 0.5f + r};
    Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.magnitude() + std::min(std::max(q.x, q.y), 0.0f) - r;
}

Rect boundsOfPoints(const std::vector<Vec2>& pts, float grow) {
    Vec2 lo{kInfinity, kInfinity}, hi{-kInfinity, -kInfinity};
    for (Vec2 p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::fromMinMax(lo - Vec2{grow, grow}, hi + Vec2{grow, grow});
}

// --- reading -----------------------------------------------------------------

[[noreturn]] void bad(const std::string& what) {
    throw VectorShapeError(what);
}

Vec2 readPoint(const json& j, const std::string& what) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        bad(what + " must be two numbers");
    return {j[0].get<float>(), j[1].get<float>()};
}

std::vector<Vec2> readPoints(const json& j, const std::string& what, std::size_t minCount) {
    if (!j.is_array() || j.size() < minCount)
        bad(what + " must be a list of at least " + std::to_string(minCount) + " points");
    std::vector<Vec2> pts;
    for (const json& p : j) pts.push_back(readPoint(p, what));
    return pts;
}

float readNumber(const json& shape, const char* key, float fallback, bool required) {
    if (!shape.contains(key)) {
        if (required) bad(std::string("\"") + key + "\" is missing");
        return fallback;
    }
    const json& v = shape[key];
    if (!v.is_number() || !std::isfinite(v.get<float>()) || v.get<float>() < 0)
        bad(std::string("\"") + key + "\" must be a number of at least 0");
    return v.get<float>();
}

Color readColor(const json& j, const char* key) {
    Color c;
    try {
        FieldCodec<Color>::load(c, j, FieldReadContext{});
    } catch (const FieldError&) {
        bad(std::string("\"") + key + "\" must be a colour such as \"#rrggbb\"");
    }
    return c;
}

Paint readPaint(const json& j) {
    Paint paint;
    if (!j.is_object()) {
        paint.from = paint.to = readColor(j, "fill");
        return paint;
    }
    if (!j.contains("colors") || !j["colors"].is_array() || j["colors"].size() != 2)
        bad("a gradient needs two \"colors\"");
    paint.from = readColor(j["colors"][0], "colors");
    paint.to = readColor(j["colors"][1], "colors");
    if (j.contains("linear")) {
        std::vector<Vec2> line = readPoints(j["linear"], "\"linear\"", 2);
        if (line.size() != 2) bad("\"linear\" must be two points");
        paint.kind = Paint::Kind::Linear;
        paint.start = line[0];
        paint.end = line[1];
    } else if (j.contains("radial")) {
        paint.kind = Paint::Kind::Radial;
        paint.start = readPoint(j["radial"], "\"radial\"");
        paint.radius = readNumber(j, "radius", 1, true);
    } else {
        bad("a gradient is \"linear\" or \"radial\"");
    }
    return paint;
}

VectorShape readShape(const json& s) {
    if (!s.is_object()) bad("a shape must be an object");
    VectorShape shape;
    if (s.contains("circle")) {
        shape.kind = VectorShape::Kind::Circle;
        shape.center = readPoint(s["circle"], "\"circle\"");
        shape.radius = readNumber(s, "radius", 0, true);
    } else if (s.contains("rect")) {
        shape.kind = VectorShape::Kind::Rect;
        shape.center = readPoint(s["rect"], "\"rect\"");
        if (!s.contains("size")) bad("\"size\" is missing");
        shape.size = readPoint(s["size"], "\"size\"");
        if (shape.size.x < 0 || shape.size.y < 0) bad("\"size\" must not be negative");
        shape.radius = readNumber(s, "radius", 0, false);
        if (s.contains("rotation")) {
            if (!s["rotation"].is_number()) bad("\"rotation\" must be a number");
            shape.rotation = s["rotation"].get<float>();
        }
    } else if (s.contains("capsule")) {
        shape.kind = VectorShape::Kind::Capsule;
        shape.points = readPoints(s["capsule"], "\"capsule\"", 2);
        if (shape.points.size() != 2) bad("\"capsule\" must be two points");
        shape.radius = readNumber(s, "radius", 0, true);
    } else if (s.contains("polygon")) {
        shape.kind = VectorShape::Kind::Polygon;
        shape.points = readPoints(s["polygon"], "\"polygon\"", 3);
    } else if (s.contains("line")) {
        shape.kind = VectorShape::Kind::Line;
        shape.points = readPoints(s["line"], "\"line\"", 2);
        shape.width = readNumber(s, "width", 0, true);
        shape.closed = s.value("closed", false);
        shape.stroke = s.contains("color") ? readColor(s["color"], "color") : Color{};
        shape.strokeWidth = shape.width;
        return shape;
    } else {
        bad("a shape must be a circle, rect, capsule, polygon or line");
    }
    if (s.contains("fill")) {
        shape.filled = true;
        shape.fill = readPaint(s["fill"]);
    }
    if (s.contains("stroke")) {
        shape.stroke = readColor(s["stroke"], "stroke");
        shape.strokeWidth = readNumber(s, "strokeWidth", 0.02f, false);
    }
    if (!s.contains("fill") && !s.contains("stroke")) {
        shape.filled = true;  // plain white, to be tinted
    }
    return shape;
}

// --- painting ----------------------------------------------------------------

struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
    void over(const Color& c, float coverage) {
        float sa = c.a * coverage;
        r = c.r * sa + r * (1 - sa);
        g = c.g * sa + g * (1 - sa);
        b = c.b * sa + b * (1 - sa);
        a = sa + a * (1 - sa);
    }
};

}  // namespace

Color Paint::at(Vec2 p) const {
    float t = 0;
    if (kind == Kind::Linear) {
        Vec2 axis = end - start;
        float len2 = axis.sqrMagnitude();
        t = len2 > 0 ? clamp01(dot(p - start, axis) / len2) : 0;
    } else if (kind == Kind::Radial) {
        t = radius > 0 ? clamp01(distance(p, start) / radius) : 0;
    }
    return {lerp(from.r, to.r, t), lerp(from.g, to.g, t), lerp(from.b, to.b, t),
            lerp(from.a, to.a, t)};
}

float VectorShape::signedDistance(Vec2 p) const {
    switch (kind) {
        case Kind::Circle:
            return distance(p, center) - radius;
        case Kind::Rect:
            return roundedRectDistance(p, center, size, radius, rotation);
        case Kind::Capsule:
            return segmentDistance(p, points[0], points[1]) - radius;
        case Kind::Polygon:
            return polygonDistance(p, points);
        case Kind::Line:
            return polylineDistance(p, points, closed) - width * 0.5f;
    }
    return kInfinity;
}

Rect VectorShape::bounds() const {
    float grow = kind == Kind::Line ? 0 : strokeWidth * 0.5f;
    switch (kind) {
        case Kind::Circle:
            return Rect::fromMinMax(center - Vec2{radius + grow, radius + grow},
                                    center + Vec2{radius + grow, radius + grow});
        case Kind::Rect: {
            std::vector<Vec2> corners;
            for (Vec2 c : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}})
                corners.push_back(center +
                                  rotate({c.x * size.x * 0.5f, c.y * size.y * 0.5f}, rotation));
            return boundsOfPoints(corners, grow);
        }
        case Kind::Capsule:
            return boundsOfPoints(points, radius + grow);
        case Kind::Polygon:
            return boundsOfPoints(points, grow);
        case Kind::Line:
            return boundsOfPoints(points, width * 0.5f);
    }
    return {};
}

Rect VectorDrawing::bounds() const {
    if (shapes.empty()) return {};
    Vec2 lo{kInfinity, kInfinity}, hi{-kInfinity, -kInfinity};
    for (const VectorShape& s : shapes) {
        Rect b = s.bounds();
        lo = {std::min(lo.x, b.x), std::min(lo.y, b.y)};
        hi = {std::max(hi.x, b.max().x), std::max(hi.y, b.max().y)};
    }
    return Rect::fromMinMax(lo, hi);
}

VectorDrawing parseVectorDrawing(const json& node) {
    if (!node.is_object() || !node.contains("shapes") || !node["shapes"].is_array())
        throw VectorShapeError("a vector sprite needs a list of \"shapes\"");
    VectorDrawing drawing;
    int index = 0;
    for (const json& s : node["shapes"]) {
        ++index;
        try {
            drawing.shapes.push_back(readShape(s));
        } catch (const VectorShapeError& e) {
            throw VectorShapeError("shape " + std::to_string(index) + ": " + e.what());
        }
    }
    if (drawing.shapes.empty()) throw VectorShapeError("a vector sprite needs at least one shape");
    return drawing;
}

std::unique_ptr<Texture> rasterize(const VectorDrawing& drawing, Rect area, float ppu) {
    int w = std::max(1, static_cast<int>(std::lround(area.width * ppu)));
    int h = std::max(1, static_cast<int>(std::lround(area.height * ppu)));
    auto texture = std::make_unique<Texture>(w, h, TextureFormat::RGBA32);
    std::vector<Premultiplied> buffer(static_cast<std::size_t>(w) * h);
    const float pixel = 1.0f / ppu;
    for (const VectorShape& shape : drawing.shapes) {
        // Only the pixels near the shape can be touched.
        Rect b = shape.bounds();
        int x0 = std::max(0, static_cast<int>(std::floor((b.x - area.x) * ppu)) - 1);
        int y0 = std::max(0, static_cast<int>(std::floor((b.y - area.y) * ppu)) - 1);
        int x1 = std::min(w, static_cast<int>(std::ceil((b.max().x - area.x) * ppu)) + 1);
        int y1 = std::min(h, static_cast<int>(std::ceil((b.max().y - area.y) * ppu)) + 1);
        bool isLine = shape.kind == VectorShape::Kind::Line;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Vec2 p{area.x + (x + 0.5f) * pixel, area.y + (y + 0.5f) * pixel};
                float d = shape.signedDistance(p);
                Premultiplied& out = buffer[static_cast<std::size_t>(y) * w + x];
                // Coverage of a pixel by an edge at distance d: a linear ramp one pixel wide.
                if (isLine) {
                    out.over(shape.stroke, clamp01(0.5f - d * ppu));
                    continue;
                }
                if (shape.filled) out.over(shape.fill.at(p), clamp01(0.5f - d * ppu));
                if (shape.strokeWidth > 0) {
                    float band = std::fabs(d) - shape.strokeWidth * 0.5f;
                    out.over(shape.stroke, clamp01(0.5f - band * ppu));
                }
            }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Premultiplied& p = buffer[static_cast<std::size_t>(y) * w + x];
            if (p.a <= 0) continue;
            texture->setPixel(x, y, {p.r / p.a, p.g / p.a, p.b / p.a, p.a});
        }
    return texture;
}

}  // namespace eng
