#include "construction/ropes/curved_line.h"

#include "engine/animation/curve_field.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(CurvedLine, eng::ExecutionOrder::Default,
                  f("linePoints", &CurvedLine::linePoints);
                  f("width", &CurvedLine::width);
                  f("lineSegmentSize", &CurvedLine::lineSegmentSize);
                  f("lineRenderer", &CurvedLine::lineRenderer));

namespace {

// One curve per coordinate, a key at t = i for point i, smooth tangents.
struct Curves {
    eng::AnimationCurve x, y, z;
    explicit Curves(const std::vector<eng::Vec3>& points) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            float t = static_cast<float>(i);
            x.addKey({t, points[i].x, 0, 0});
            y.addKey({t, points[i].y, 0, 0});
            z.addKey({t, points[i].z, 0, 0});
        }
        x.smoothTangents();
        y.smoothTangents();
        z.smoothTangents();
    }
    eng::Vec3 at(float t) const { return {x.evaluate(t), y.evaluate(t), z.evaluate(t)}; }
};

// Far-apart points must not make a line of millions of samples.
constexpr float kMostSamplesPerSpan = 1000;

float length(eng::Vec3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

}  // namespace

std::vector<eng::Vec3> CurvedLine::SmoothLine(const std::vector<eng::Vec3>& points, float spacing) {
    if (points.size() < 2 || !(spacing > 0)) return points;
    Curves curves(points);
    std::vector<eng::Vec3> out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        out.push_back(points[i]);
        if (i + 1 == points.size()) break;
        float m = std::min(length(points[i + 1] - points[i]) / spacing, kMostSamplesPerSpan);
        for (int l = 1; l < m; ++l) out.push_back(curves.at(static_cast<float>(i) + l / m));
    }
    return out;
}

void CurvedLine::onCreated() {
    if (!lineRenderer) lineRenderer = getComponent<eng::LineRenderer>();
}

void CurvedLine::onLateUpdate() {
    linePointsPositions.clear();
    for (const auto& point : linePoints)
        if (eng::GameObject* o = point.get())
            linePointsPositions.push_back(o->transform().position());
    eng::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    line->points = SmoothLine(linePointsPositions, lineSegmentSize);
    line->startWidth = width.evaluate(0);
    line->endWidth = width.evaluate(1);
}

}  // namespace Quillmoor
