#include "engine/physics/box2d/shape_sink.h"

#include <algorithm>

#include "engine/physics/box2d/convert.h"
#include "engine/physics/physics_limits.h"

namespace eng::detail {

namespace {
// Outlines beyond the simulated area would overflow Box2D's mass and area sums.
bool usable(Vec2 p) {
    constexpr float far = PhysicsLimits::kMaxCoordinate;
    return std::fabs(p.x) <= far && std::fabs(p.y) <= far;
}
}  // namespace

int convexHull(const Vec2* points, int count, Vec2* hull) {
    // Monotone chain over welded points; collinear points are dropped.
    const float weld = 0.5f * b2_linearSlop;
    Vec2 pts[b2_maxPolygonVertices];
    int n = 0;
    for (int i = 0; i < count && n < b2_maxPolygonVertices; ++i) {
        if (!usable(points[i])) return 0;
        bool unique = true;
        for (int j = 0; j < n && unique; ++j)
            unique = (points[i] - pts[j]).sqrMagnitude() > weld * weld;
        if (unique) pts[n++] = points[i];
    }
    if (n < 3) return 0;
    std::sort(pts, pts + n, [](Vec2 p, Vec2 q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
    Vec2 h[2 * b2_maxPolygonVertices];
    int k = 0;
    auto turn = [](Vec2 o, Vec2 p, Vec2 q) { return cross(p - o, q - o); };
    const float flat = 1e-7f;
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && turn(h[k - 2], h[k - 1], pts[i]) <= flat) --k;
        h[k++] = pts[i];
    }
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && turn(h[k - 2], h[k - 1], pts[i]) <= flat) --k;
        h[k++] = pts[i];
    }
    int m = k - 1;
    if (m < 3) return 0;
    float area = 0;
    for (int i = 0; i < m; ++i) area += cross(h[i], h[(i + 1) % m]);
    if (area * 0.5f <= 1e-6f) return 0;
    std::copy(h, h + m, hull);
    return m;
}

void ShapeSink::add(const b2Shape& shape) {
    b2FixtureDef def = material_;
    def.shape = &shape;
    out_.push_back(host_.CreateFixture(&def));
}

void ShapeSink::addCircle(Vec2 center, float radius) {
    if (!(radius > 1e-5f) || !(radius <= PhysicsLimits::kMaxCoordinate) || !usable(center)) return;
    b2CircleShape s;
    s.m_p = toB2(center);
    s.m_radius = radius;
    add(s);
}

void ShapeSink::addPolygon(const Vec2* points, int count, float radius) {
    Vec2 hull[b2_maxPolygonVertices];
    int n = convexHull(points, count, hull);
    if (n < 3) return;
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) v[i] = toB2(hull[i]);
    b2PolygonShape s;
    s.Set(v, n);
    bool rounded = radius > b2_polygonRadius && radius <= PhysicsLimits::kMaxCoordinate;
    s.m_radius = rounded ? radius : b2_polygonRadius;
    add(s);
}

void ShapeSink::addChain(const Vec2* points, int count, bool twoSided) {
    // Box2D refuses neighbours closer than the linear slop.
    std::vector<b2Vec2> v;
    v.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (!usable(points[i])) return;
        b2Vec2 p = toB2(points[i]);
        if (v.empty() || b2DistanceSquared(v.back(), p) > 4 * b2_linearSlop * b2_linearSlop)
            v.push_back(p);
    }
    bool loop =
        v.size() > 3 && b2DistanceSquared(v.front(), v.back()) <= 4 * b2_linearSlop * b2_linearSlop;
    if (loop) v.pop_back();
    if (v.size() < 2) return;
    // Chains are one-sided (solid on the right of their direction); a second
    // chain running back makes the line solid from both sides.
    for (int pass = 0; pass < (twoSided ? 2 : 1); ++pass) {
        b2ChainShape s;
        int n = static_cast<int>(v.size());
        if (loop) {
            s.CreateLoop(v.data(), n);
        } else {
            b2Vec2 before = v[0] + (v[0] - v[1]);
            b2Vec2 after = v[n - 1] + (v[n - 1] - v[n - 2]);
            s.CreateChain(v.data(), n, before, after);
        }
        add(s);
        std::reverse(v.begin(), v.end());
    }
}

}  // namespace eng::detail
