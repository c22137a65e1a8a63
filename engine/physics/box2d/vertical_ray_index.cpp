#include "engine/physics/box2d/vertical_ray_index.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/physics/box2d/geometry.h"

namespace eng::detail {

VerticalRayIndex::RayBounds::RayBounds(const b2RayCastInput& input) : p1(input.p1) {
    b2Vec2 r = input.p2 - input.p1;
    r.Normalize();
    v = b2Cross(1.0f, r);
    absV = b2Abs(v);
    b2Vec2 t = p1 + input.maxFraction * (input.p2 - p1);
    segment.lowerBound = b2Min(p1, t);
    segment.upperBound = b2Max(p1, t);
}

// Leaves come and go only with proxies made or destroyed. A step or a body
// placed by code gives a leaf a new box only when its shape leaves the old
// one, seldom for a body at rest: refitting finds those few.
void VerticalRayIndex::refresh(const b2BroadPhase& broadPhase, ProxyTrees& trees) {
    Version now{changes_, trees.timesMade(), broadPhase.GetProxyCount()};
    if (now == builtFor_) return;
    bool sameLeaves = now.made == builtFor_.made && now.proxies == builtFor_.proxies;
    if (!sameLeaves) collectLeaves(broadPhase, trees);
    if (!sameLeaves || !refitBoxes(broadPhase)) layColumns();
    builtFor_ = now;
}

bool VerticalRayIndex::refitBoxes(const b2BroadPhase& broadPhase) {
    bool laidOut = true;
    for (Leaf& leaf : all_) {
        const b2AABB& box = broadPhase.GetFatAABB(leaf.proxyId);
        if (sameBox(box, leaf.box)) continue;
        auto [first, last] = columnsOf(leaf.box);
        leaf.box = box;
        if (columnsOf(box) != std::pair{first, last}) {
            laidOut = false;
            continue;
        }
        if (isWide(first, last)) {
            for (Leaf& l : wide_)
                if (l.proxyId == leaf.proxyId) l.box = box;
            continue;
        }
        for (int c = first; c <= last; ++c)
            for (std::uint32_t i = starts_[c]; i < starts_[c + 1]; ++i)
                if (leaves_[i].proxyId == leaf.proxyId) place(i, leaf);
    }
    return laidOut;
}

void VerticalRayIndex::collectLeaves(const b2BroadPhase& broadPhase, ProxyTrees& trees) {
    struct Collect {
        const b2BroadPhase& broadPhase;
        ProxyTrees& trees;
        std::vector<Leaf>& out;
        bool QueryCallback(int32 proxyId) {
            auto read = [&] {
                return treeOf(
                    *static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId))->fixture);
            };
            out.push_back({broadPhase.GetFatAABB(proxyId), proxyId, trees.treeOf(proxyId, read)});
            return true;
        }
    };
    all_.clear();
    Collect collect{broadPhase, trees, all_};
    b2AABB everywhere;
    everywhere.lowerBound.Set(-FLT_MAX, -FLT_MAX);
    everywhere.upperBound.Set(FLT_MAX, FLT_MAX);
    broadPhase.Query(&collect, everywhere);
    // In the order of Box2D's nodes, so refitting reads them in a row.
    std::sort(all_.begin(), all_.end(),
              [](const Leaf& a, const Leaf& b) { return a.proxyId < b.proxyId; });
}

bool VerticalRayIndex::sameBox(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound == b.lowerBound && a.upperBound == b.upperBound;
}

std::pair<int, int> VerticalRayIndex::columnsOf(const b2AABB& box) const {
    return {columnOf(box.lowerBound.x), columnOf(box.upperBound.x)};
}

int VerticalRayIndex::columnOf(float x) const {
    // Written so that a box out at infinity, or NaN, still lands in a column.
    float at = (x - left_) * scale_;
    if (!(at > 0)) return 0;
    return static_cast<int>(std::min(at, static_cast<float>(columns_ - 1)));
}

// Columns about as wide as a leaf on average, so a ray reads few besides its own.
void VerticalRayIndex::layColumns() {
    leaves_.clear();
    wide_.clear();
    float left = FLT_MAX, right = -FLT_MAX, widths = 0;
    for (const Leaf& l : all_) {
        left = std::min(left, l.box.lowerBound.x);
        right = std::max(right, l.box.upperBound.x);
        widths += l.box.upperBound.x - l.box.lowerBound.x;
    }
    float span = right - left;
    float width = all_.empty() ? 0 : widths / static_cast<float>(all_.size());
    columns_ = 1;
    float most = 2.0f * static_cast<float>(all_.size());
    if (span > 0 && width > 0) {
        float fit = span / width;
        columns_ = static_cast<int>(fit < most ? fit : most) + 1;  // NaN or infinity: most
    }
    left_ = all_.empty() || !std::isfinite(left) ? 0 : left;
    scale_ = std::isfinite(span) && span > 0 ? static_cast<float>(columns_) / span : 0;

    starts_.assign(columns_ + 1, 0);
    for (const Leaf& l : all_) {
        auto [first, last] = columnsOf(l.box);
        if (isWide(first, last)) continue;
        for (int c = first; c <= last; ++c) ++starts_[c + 1];
    }
    for (int c = 0; c < columns_; ++c) starts_[c + 1] += starts_[c];
    leaves_.resize(starts_[columns_]);
    sieve_.resize(starts_[columns_]);
    std::vector<std::uint32_t>& next = fill_;
    next.assign(starts_.begin(), starts_.end() - 1);
    for (const Leaf& l : all_) {
        auto [first, last] = columnsOf(l.box);
        if (isWide(first, last)) {
            wide_.push_back(l);
            continue;
        }
        for (int c = first; c <= last; ++c) place(next[c]++, l);
    }
}

void VerticalRayIndex::place(std::uint32_t at, const Leaf& leaf) {
    leaves_[at] = leaf;
    sieve_[at] = {leaf.box.lowerBound.y, leaf.box.upperBound.y, leaf.tree};
}

}  // namespace eng::detail
