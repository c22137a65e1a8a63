#include "engine/geometry/polygon_slicing.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/convex_decomposition.h"

namespace eng {
namespace {

bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const float d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
    const float d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

Polygon counterClockwise(Polygon p) {
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    return p;
}

// One corner of the outline with the crossings of the line inserted.
struct Node {
    Vec2 point;
    bool crossing = false;
    float along = 0;   // a crossing's place along the line
    int partner = -1;  // the crossing at the other end of its cut
    float side = 0;    // a corner's side of the line
};

std::vector<Node> withCrossings(const Polygon& p, Vec2 point, Vec2 direction, float eps) {
    std::vector<Node> nodes;
    const std::size_t n = p.size();
    std::vector<float> sides(n);
    // A corner on the line counts as left of it, so no cut runs through a corner.
    for (std::size_t i = 0; i < n; ++i) {
        float s = cross(direction, p[i] - point);
        sides[i] = std::fabs(s) <= eps ? eps : s;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        nodes.push_back({p[i], false, 0, -1, sides[i]});
        if ((sides[i] > 0) == (sides[j] > 0)) continue;
        const float t = sides[i] / (sides[i] - sides[j]);
        const Vec2 x = p[i] + (p[j] - p[i]) * t;
        nodes.push_back({x, true, dot(x - point, direction), -1, 0});
    }
    return nodes;
}

// Pairs the crossings along the line: inside a simple outline they alternate
// entering and leaving, so each pair bounds one cut.
bool pairCrossings(std::vector<Node>& nodes) {
    std::vector<int> crossings;
    for (int i = 0; i < int(nodes.size()); ++i)
        if (nodes[i].crossing) crossings.push_back(i);
    if (crossings.size() % 2 != 0) return false;
    std::sort(crossings.begin(), crossings.end(),
              [&](int a, int b) { return nodes[a].along < nodes[b].along; });
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
        nodes[crossings[k]].partner = crossings[k + 1];
        nodes[crossings[k + 1]].partner = crossings[k];
    }
    return true;
}

// Walks the outline from an unused corner; at a crossing it follows the cut
// to the partner crossing and goes on along the outline from there.
Polygon walkPiece(const std::vector<Node>& nodes, int start, std::vector<char>& used) {
    Polygon piece;
    const int n = int(nodes.size());
    int i = start;
    for (int guard = 0; guard <= 2 * n; ++guard) {
        piece.push_back(nodes[i].point);
        if (!nodes[i].crossing) {
            used[i] = 1;
            i = (i + 1) % n;
        } else {
            const int j = nodes[i].partner;
            piece.push_back(nodes[j].point);
            i = (j + 1) % n;
        }
        if (i == start) return piece;
    }
    return {};  // a walk that never closes: the outline was not simple
}

float scaleOf(const Polygon& p) {
    Vec2 lo = p[0], hi = p[0];
    for (Vec2 v : p) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
    }
    return std::max(hi.x - lo.x, hi.y - lo.y);
}

void keepIfArea(std::vector<Polygon>& out, Polygon piece, float minArea) {
    if (piece.size() >= 3 && std::fabs(signedArea(piece)) > minArea)
        out.push_back(counterClockwise(std::move(piece)));
}

Vec2 unit(float degrees) {
    return {std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)};
}

float distanceToOutline(const Polygon& p, Vec2 x) {
    float best = kInfinity;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()];
        const Vec2 ab = b - a;
        const float t =
            ab.sqrMagnitude() > 0 ? std::clamp(dot(x - a, ab) / ab.sqrMagnitude(), 0.0f, 1.0f) : 0;
        best = std::min(best, distance(x, a + ab * t));
    }
    return best;
}

}  // namespace

float signedArea(const Polygon& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) a += cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

Vec2 centroid(const Polygon& p) {
    const float area = signedArea(p);
    if (p.empty()) return {};
    if (std::fabs(area) < 1e-12f) {
        Vec2 sum;
        for (Vec2 v : p) sum += v;
        return sum / float(p.size());
    }
    Vec2 c;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()];
        c += (a + b) * cross(a, b);
    }
    return c / (6 * area);
}

bool containsPoint(const Polygon& p, Vec2 x) {
    bool inside = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i].y > x.y) != (p[j].y > x.y) &&
            x.x < (p[j].x - p[i].x) * (x.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            inside = !inside;
    }
    return inside;
}

bool isSimplePolygon(const Polygon& p) {
    if (p.size() < 3) return false;
    for (Vec2 v : p)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    const float s = scaleOf(p);
    if (!(s > 0) || !(std::fabs(signedArea(p)) > 1e-6f * s * s)) return false;
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours across the seam
            if (segmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    return true;
}

LineSplit splitByLine(const Polygon& polygon, Vec2 point, Vec2 direction) {
    LineSplit out;
    const Vec2 d = direction.normalized();
    if (polygon.size() < 3 || d == Vec2{}) return out;
    const float s = scaleOf(polygon);
    const float eps = 1e-6f * s, minArea = 1e-9f * s * s;
    std::vector<Node> nodes = withCrossings(polygon, point, d, eps);
    if (!pairCrossings(nodes)) return out;
    std::vector<char> used(nodes.size(), 0);
    for (int i = 0; i < int(nodes.size()); ++i) {
        if (nodes[i].crossing || used[i]) continue;
        Polygon piece = walkPiece(nodes, i, used);
        if (piece.empty()) return {};
        keepIfArea(nodes[i].side > 0 ? out.left : out.right, std::move(piece), minArea);
    }
    return out;
}

std::vector<Polygon> cutIntoWedges(const Polygon& polygon, Vec2 centre,
                                   std::span<const float> rayAngles) {
    std::vector<Polygon> pieces;
    if (rayAngles.size() < 2 || !isSimplePolygon(polygon)) return pieces;
    for (std::size_t k = 0; k < rayAngles.size(); ++k) {
        const Vec2 from = unit(rayAngles[k]);
        const Vec2 to = unit(rayAngles[(k + 1) % rayAngles.size()]);
        // The wedge from one ray to the next: left of the first, right of the second.
        for (Polygon& part : splitByLine(polygon, centre, from).left)
            for (Polygon& piece : splitByLine(part, centre, to).right)
                pieces.push_back(std::move(piece));
    }
    return pieces;
}

Vec2 pointInside(const Polygon& polygon, Vec2 wanted, float margin) {
    auto wellInside = [&](Vec2 x) {
        return containsPoint(polygon, x) && distanceToOutline(polygon, x) >= margin;
    };
    if (wellInside(wanted)) return wanted;
    // The centre of the largest convex part lies inside even a concave outline.
    Vec2 inner = centroid(polygon);
    if (!containsPoint(polygon, inner)) {
        float largest = 0;
        for (const Polygon& part : decomposeConvex(polygon))
            if (float a = std::fabs(signedArea(part)); a > largest) {
                largest = a;
                inner = centroid(part);
            }
    }
    for (float t = 0.1f; t < 1.0f; t += 0.1f) {
        const Vec2 x = wanted + (inner - wanted) * t;
        if (wellInside(x)) return x;
    }
    return inner;
}

}  // namespace eng
