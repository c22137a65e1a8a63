#include "engine/physics/convex_decomposition.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

using Outline = std::vector<Vec2>;
using Indices = std::vector<int>;

float signedArea(const Outline& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) a += cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

// Drops repeated and collinear points; empty when nothing with an area is left.
Outline cleaned(const Outline& in) {
    if (in.size() < 3) return {};
    Vec2 lo = in[0], hi = in[0];
    for (Vec2 p : in) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    float eps = 1e-5f * std::max(distance(lo, hi), 1e-12f);
    Outline out;
    for (Vec2 p : in)
        if (out.empty() || distance(p, out.back()) > eps) out.push_back(p);
    while (out.size() > 1 && distance(out.front(), out.back()) <= eps) out.pop_back();
    for (bool changed = true; changed && out.size() >= 3;) {
        changed = false;
        for (std::size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
            Vec2 a = out[(i + out.size() - 1) % out.size()], b = out[i],
                 c = out[(i + 1) % out.size()];
            if (std::fabs(cross(b - a, c - b)) <= eps * (distance(a, b) + distance(b, c))) {
                out.erase(out.begin() + static_cast<long>(i));
                changed = true;
            }
        }
    }
    if (out.size() < 3 || std::fabs(signedArea(out)) <= eps * eps) return {};
    if (signedArea(out) < 0) std::reverse(out.begin(), out.end());
    return out;
}

bool convexAt(const Outline& p, int a, int b, int c) {
    return cross(p[b] - p[a], p[c] - p[b]) > 0;
}

bool insideTriangle(Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
    return cross(b - a, q - a) >= 0 && cross(c - b, q - b) >= 0 && cross(a - c, q - c) >= 0;
}

bool convex(const Outline& p, const Indices& poly) {
    std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 a = p[poly[i]], b = p[poly[(i + 1) % n]], c = p[poly[(i + 2) % n]];
        if (cross(b - a, c - b) < -1e-7f * (distance(a, b) * distance(b, c) + 1e-20f)) return false;
    }
    return true;
}

// Ear clipping of a counter-clockwise outline; empty when it crosses itself.
std::vector<Indices> triangulate(const Outline& p) {
    Indices ring(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) ring[i] = static_cast<int>(i);
    std::vector<Indices> triangles;
    while (ring.size() > 3) {
        std::size_t m = ring.size();
        bool clipped = false;
        for (std::size_t i = 0; i < m && !clipped; ++i) {
            int a = ring[(i + m - 1) % m], b = ring[i], c = ring[(i + 1) % m];
            if (!convexAt(p, a, b, c)) continue;
            bool empty = true;
            for (int j : ring)
                if (j != a && j != b && j != c && insideTriangle(p[j], p[a], p[b], p[c])) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            triangles.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
        }
        if (!clipped) return {};
    }
    if (convexAt(p, ring[0], ring[1], ring[2])) triangles.push_back(ring);
    return triangles;
}

// Joins two pieces over their shared edge when the result stays convex and small.
bool tryMerge(const Outline& p, Indices& x, const Indices& y, int maxVertices) {
    std::size_t nx = x.size(), ny = y.size();
    if (static_cast<int>(nx + ny) - 2 > maxVertices) return false;
    for (std::size_t i = 0; i < nx; ++i) {
        int a = x[i], b = x[(i + 1) % nx];
        for (std::size_t j = 0; j < ny; ++j) {
            if (y[j] != b || y[(j + 1) % ny] != a) continue;
            Indices merged;
            for (std::size_t k = 0; k < nx; ++k) merged.push_back(x[(i + 1 + k) % nx]);
            for (std::size_t k = 2; k < ny; ++k) merged.push_back(y[(j + k) % ny]);
            if (!convex(p, merged)) return false;
            x = std::move(merged);
            return true;
        }
    }
    return false;
}

// Hertel-Mehlhorn: drop diagonals while the pieces stay convex.
void mergePieces(const Outline& p, std::vector<Indices>& pieces, int maxVertices) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < pieces.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < pieces.size() && !merged; ++j)
                if (tryMerge(p, pieces[i], pieces[j], maxVertices)) {
                    pieces.erase(pieces.begin() + static_cast<long>(j));
                    merged = true;
                }
    }
}

}  // namespace

std::vector<std::vector<Vec2>> decomposeConvex(const std::vector<Vec2>& outline, int maxVertices) {
    maxVertices = std::max(maxVertices, 3);
    Outline p = cleaned(outline);
    if (p.empty()) return {};
    Indices all(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) all[i] = static_cast<int>(i);
    std::vector<Indices> pieces;
    if (static_cast<int>(p.size()) <= maxVertices && convex(p, all))
        pieces.push_back(all);
    else
        pieces = triangulate(p);
    mergePieces(p, pieces, maxVertices);
    std::vector<std::vector<Vec2>> out;
    for (const Indices& piece : pieces) {
        std::vector<Vec2> pts;
        for (int i : piece) pts.push_back(p[i]);
        out.push_back(std::move(pts));
    }
    return out;
}

}  // namespace eng
