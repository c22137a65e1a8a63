#include "engine/physics/box2d/geometry.h"

#include <algorithm>
#include <cfloat>

#include "engine/physics/box2d/convert.h"

namespace eng::detail {

b2DistanceOutput shapeDistance(const b2Shape& a, int childA, const b2Transform& xa,
                               const b2Shape& b, int childB, const b2Transform& xb, bool useRadii) {
    b2DistanceInput in;
    in.proxyA.Set(&a, childA);
    in.proxyB.Set(&b, childB);
    in.transformA = xa;
    in.transformB = xb;
    in.useRadii = useRadii;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out;
}

Vec2 closestPoint(const std::vector<b2Fixture*>& fixtures, Vec2 point) {
    b2CircleShape dot;
    dot.m_radius = 0;
    b2Transform at(toB2(point), b2Rot(0));
    float best = FLT_MAX;
    Vec2 nearest = point;
    for (b2Fixture* f : fixtures) {
        const b2Shape* shape = f->GetShape();
        for (int i = 0; i < shape->GetChildCount(); ++i) {
            if (shape->GetType() != b2Shape::e_chain && f->TestPoint(toB2(point))) return point;
            b2DistanceOutput out =
                shapeDistance(dot, 0, at, *shape, i, f->GetBody()->GetTransform(), true);
            if (out.distance < best) {
                best = out.distance;
                nearest = fromB2(out.pointB);
            }
        }
    }
    return nearest;
}

namespace {

b2EdgeShape edgeOf(const b2Shape& shape, int child) {
    b2EdgeShape e;
    if (shape.GetType() == b2Shape::e_chain)
        static_cast<const b2ChainShape&>(shape).GetChildEdge(&e, child);
    else
        e = static_cast<const b2EdgeShape&>(shape);
    return e;
}

// The deepest point of two overlapping shapes, from their contact manifold.
bool penetration(const b2Shape& a, int ia, const b2Transform& xa, const b2Shape& b, int ib,
                 const b2Transform& xb, ColliderDistance& out) {
    using T = b2Shape::Type;
    T ta = a.GetType(), tb = b.GetType();
    auto rank = [](T t) {
        return t == T::e_chain || t == T::e_edge ? 0 : t == T::e_polygon ? 1 : 2;
    };
    // Box2D's collide functions take the "lower" shape first; swap and flip.
    if (rank(ta) > rank(tb)) {
        bool ok = penetration(b, ib, xb, a, ia, xa, out);
        std::swap(out.pointA, out.pointB);
        out.normal = -out.normal;
        return ok;
    }
    b2Manifold m;
    m.pointCount = 0;
    int ra = rank(ta), rb = rank(tb);
    if (ra == 0 && rb == 0) return false;
    if (ra == 0) {
        b2EdgeShape e = edgeOf(a, ia);
        if (rb == 1)
            b2CollideEdgeAndPolygon(&m, &e, xa, static_cast<const b2PolygonShape*>(&b), xb);
        else
            b2CollideEdgeAndCircle(&m, &e, xa, static_cast<const b2CircleShape*>(&b), xb);
    } else if (ra == 1) {
        auto* pa = static_cast<const b2PolygonShape*>(&a);
        if (rb == 1)
            b2CollidePolygons(&m, pa, xa, static_cast<const b2PolygonShape*>(&b), xb);
        else
            b2CollidePolygonAndCircle(&m, pa, xa, static_cast<const b2CircleShape*>(&b), xb);
    } else {
        b2CollideCircles(&m, static_cast<const b2CircleShape*>(&a), xa,
                         static_cast<const b2CircleShape*>(&b), xb);
    }
    if (m.pointCount == 0) return false;
    b2WorldManifold wm;
    wm.Initialize(&m, xa, a.m_radius, xb, b.m_radius);
    int deepest = m.pointCount > 1 && wm.separations[1] < wm.separations[0] ? 1 : 0;
    float s = wm.separations[deepest];
    Vec2 mid = fromB2(wm.points[deepest]);
    Vec2 n = fromB2(wm.normal);
    out.isValid = true;
    out.distance = s;
    out.normal = n;
    out.pointA = mid - n * (s * 0.5f);
    out.pointB = mid + n * (s * 0.5f);
    return true;
}

}  // namespace

ColliderDistance distance(const std::vector<b2Fixture*>& a, const std::vector<b2Fixture*>& b) {
    ColliderDistance best;
    for (b2Fixture* fa : a)
        for (b2Fixture* fb : b) {
            const b2Shape* sa = fa->GetShape();
            const b2Shape* sb = fb->GetShape();
            const b2Transform& xa = fa->GetBody()->GetTransform();
            const b2Transform& xb = fb->GetBody()->GetTransform();
            for (int ia = 0; ia < sa->GetChildCount(); ++ia)
                for (int ib = 0; ib < sb->GetChildCount(); ++ib) {
                    b2DistanceOutput out = shapeDistance(*sa, ia, xa, *sb, ib, xb, true);
                    ColliderDistance d;
                    if (out.distance > 0 || !penetration(*sa, ia, xa, *sb, ib, xb, d)) {
                        d.isValid = true;
                        d.distance = out.distance;
                        d.pointA = fromB2(out.pointA);
                        d.pointB = fromB2(out.pointB);
                        d.normal = out.distance > 0 ? (d.pointB - d.pointA) / out.distance
                                                    : (d.pointB - d.pointA).normalized();
                    }
                    if (!best.isValid || d.distance < best.distance) best = d;
                }
        }
    return best;
}

bool overlaps(const b2Fixture& fixture, const b2Shape& shape, const b2Transform& xf) {
    const b2Shape* own = fixture.GetShape();
    const b2Transform& ox = fixture.GetBody()->GetTransform();
    for (int i = 0; i < own->GetChildCount(); ++i)
        for (int j = 0; j < shape.GetChildCount(); ++j)
            if (b2TestOverlap(own, i, &shape, j, ox, xf)) return true;
    return false;
}

namespace {

BodyExtent extentOf(const b2Shape& shape, b2Vec2 center) {
    float r = shape.m_radius;
    switch (shape.GetType()) {
        case b2Shape::e_circle: {
            auto& c = static_cast<const b2CircleShape&>(shape);
            return {r, b2Distance(c.m_p, center) + r};
        }
        case b2Shape::e_polygon: {
            auto& p = static_cast<const b2PolygonShape&>(shape);
            BodyExtent e{FLT_MAX, 0};
            for (int i = 0; i < p.m_count; ++i) {
                e.min = std::min(e.min, b2Dot(p.m_normals[i], p.m_vertices[i] - p.m_centroid));
                e.max = std::max(e.max, b2Distance(p.m_vertices[i], center));
            }
            return {e.min + r, e.max + r};
        }
        case b2Shape::e_edge: {
            auto& edge = static_cast<const b2EdgeShape&>(shape);
            return {r, std::max(b2Distance(edge.m_vertex1, center),
                                b2Distance(edge.m_vertex2, center)) +
                           r};
        }
        case b2Shape::e_chain: {
            auto& chain = static_cast<const b2ChainShape&>(shape);
            float reach = 0;
            for (int i = 0; i < chain.m_count; ++i)
                reach = std::max(reach, b2Distance(chain.m_vertices[i], center));
            return {r, reach + r};
        }
        default:
            return {};
    }
}

}  // namespace

BodyExtent extentOf(const b2Body& body) {
    BodyExtent e{FLT_MAX, 0};
    bool solid = false;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        BodyExtent s = extentOf(*f->GetShape(), body.GetLocalCenter());
        e.min = std::min(e.min, s.min);
        e.max = std::max(e.max, s.max);
        solid = true;
    }
    return solid ? e : BodyExtent{};
}

}  // namespace eng::detail
