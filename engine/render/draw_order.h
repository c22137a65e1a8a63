#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace eng {

class Renderer;

// Where one renderer or sorting group stands among its siblings: layer rank
// first, then order, then depth (farther first), then creation.
struct SortKey {
    int layer = 0;
    int order = 0;
    float depth = 0;  // -z: larger z is farther from the camera and drawn earlier
    std::uint64_t sequence = 0;
    bool operator<(const SortKey& o) const;
};

// A renderer with the keys of its enclosing sorting groups, outermost first,
// and its own key last.
struct DrawItem {
    static constexpr int kMaxDepth = 4;
    const Renderer* renderer = nullptr;
    std::array<SortKey, kMaxDepth> path{};
    int length = 0;
    bool operator<(const DrawItem& o) const;
};

DrawItem makeDrawItem(const Renderer& renderer);
// Back to front.
void sortDrawItems(std::vector<DrawItem>& items);

}  // namespace eng
