#pragma once
// Included by physics sources only.
#include <box2d/box2d.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/box2d/proxy_trees.h"

namespace eng::detail {

// The broad phase's leaves, with the fat boxes Box2D's tree holds them by, in
// columns along x for rays straight up or down. A character's probes come
// hundreds a step, and each walk down the tree waits on nodes spread over
// memory; a column is read in a row. Built again on the first such ray after
// the tree may have changed.
class VerticalRayIndex {
  public:
    // Off, rays walk Box2D's own tree: the answer the index has to give.
    bool enabled = true;

    // A step, a body placed by code or a proxy destroyed: fat boxes may differ.
    void treeMayHaveChanged() { ++changes_; }

    static constexpr std::uint32_t kNoTree = ~0u;

    // Calls visit(proxyId) for each leaf Box2D's walk of the whole ray `input`
    // (p1.x == p2.x) would hand its callback, by the same tests, but those of
    // the tree `passed`.
    template <class Visit>
    void eachLeafOnRay(const b2BroadPhase& broadPhase, ProxyTrees& trees,
                       const b2RayCastInput& input, std::uint32_t passed, Visit&& visit) {
        refresh(broadPhase, trees);
        RayBounds ray(input);
        for (const Leaf& leaf : wide_)
            if (leaf.tree != passed && ray.reaches(leaf.box)) visit(leaf.proxyId);
        int column = columnOf(input.p1.x);
        for (std::uint32_t i = starts_[column], end = starts_[column + 1]; i < end; ++i)
            if (sieve_[i].tree != passed && ray.spans(sieve_[i]) && ray.reaches(leaves_[i].box))
                visit(leaves_[i].proxyId);
    }

  private:
    struct Leaf {
        b2AABB box;
        int32 proxyId;
        std::uint32_t tree;
    };
    // What turns most of a column away, kept apart: fewer lines of memory.
    struct Sieve {
        float low, high;
        std::uint32_t tree;
    };
    // b2DynamicTree::RayCast's tests of a node against the whole ray.
    struct RayBounds {
        explicit RayBounds(const b2RayCastInput& input);
        // Most of a column lies above or below the ray.
        bool spans(const Sieve& h) const {
            return segment.lowerBound.y <= h.high && h.low <= segment.upperBound.y;
        }
        bool reaches(const b2AABB& box) const {
            if (!b2TestOverlap(box, segment)) return false;
            b2Vec2 c = box.GetCenter();
            b2Vec2 h = box.GetExtents();
            return !(b2Abs(b2Dot(v, p1 - c)) - b2Dot(absV, h) > 0.0f);
        }
        b2Vec2 p1, v, absV;
        b2AABB segment;
    };
    struct Version {
        std::uint64_t changes, made;
        int32 proxies;
        bool operator==(const Version&) const = default;
    };

    void refresh(const b2BroadPhase& broadPhase, ProxyTrees& trees);
    void collectLeaves(const b2BroadPhase& broadPhase, ProxyTrees& trees);
    // The boxes Box2D holds now; false when one left its columns.
    bool refitBoxes(const b2BroadPhase& broadPhase);
    void layColumns();
    void place(std::uint32_t at, const Leaf& leaf);
    int columnOf(float x) const;
    std::pair<int, int> columnsOf(const b2AABB& box) const;
    // Read by every ray rather than copied into each of its columns.
    static bool isWide(int first, int last) { return last - first >= 8; }
    static bool sameBox(const b2AABB& a, const b2AABB& b);

    std::uint64_t changes_ = 0;
    Version builtFor_{~0ull, ~0ull, -1};
    std::vector<Leaf> all_;                    // every leaf, by proxy id
    std::vector<Leaf> leaves_;                 // column by column, a leaf in each column it spans
    std::vector<Sieve> sieve_;                 // theirs, read first
    std::vector<Leaf> wide_;                   // spanning many columns: met by every ray
    std::vector<std::uint32_t> starts_{0, 0};  // each column's first leaf, and the end
    std::vector<std::uint32_t> fill_;          // where each column's next leaf goes
    float left_ = 0, scale_ = 0;
    int columns_ = 1;
};

}  // namespace eng::detail
