#include "engine/render/draw_order.h"

#include <algorithm>
#include <bit>
#include <compare>

#include "engine/render/renderer.h"
#include "engine/render/sorting_group.h"
#include "engine/scene/game_object.h"

namespace eng {

bool SortKey::operator<(const SortKey& o) const {
    if (layer != o.layer) return layer < o.layer;
    if (order != o.order) return order < o.order;
    if (depth != o.depth) return depth < o.depth;
    return sequence < o.sequence;
}

bool DrawItem::operator<(const DrawItem& o) const {
    int n = std::min(length, o.length);
    for (int i = 0; i < n; ++i) {
        if (path[i] < o.path[i]) return true;
        if (o.path[i] < path[i]) return false;
    }
    return length < o.length;
}

DrawItem makeDrawItem(const Renderer& r) {
    DrawItem item;
    item.renderer = &r;
    SortKey own{r.sortingLayer(), r.sortingOrder(), -r.transform().position().z, r.drawSequence()};
    if (!SortingGroup::anyEnabled()) {
        item.path[0] = own;
        item.length = 1;
        return item;
    }
    // Groups from the innermost out; the outermost ones matter most.
    std::array<SortKey, 16> groups{};
    int count = 0;
    for (const Transform* t = &r.transform(); t; t = t->parent()) {
        const SortingGroup* g = SortingGroup::on(t->gameObject());
        if (!g) continue;
        if (count == static_cast<int>(groups.size())) break;
        groups[count++] = {g->sortingLayer(), g->sortingOrder(), -t->position().z,
                           g->drawSequence()};
    }
    int kept = std::min(count, DrawItem::kMaxDepth - 1);
    for (int i = 0; i < kept; ++i) item.path[i] = groups[count - 1 - i];
    item.path[kept] = own;
    item.length = kept + 1;
    return item;
}

namespace {

// A key as two words that compare as the key does: layer and order, then
// depth and sequence. Exact while sequences fit in 32 bits; zero depths of
// either sign are one depth, as they compare equal.
struct Packed {
    std::uint64_t high, low;
    auto operator<=>(const Packed&) const = default;
};
std::uint32_t orderedBits(float f) {
    if (f == 0) f = 0;
    auto bits = std::bit_cast<std::uint32_t>(f);
    return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}
Packed pack(const SortKey& k) {
    auto biased = [](int v) { return static_cast<std::uint32_t>(v) ^ 0x80000000u; };
    return {(std::uint64_t{biased(k.layer)} << 32) | biased(k.order),
            (std::uint64_t{orderedBits(k.depth)} << 32) | static_cast<std::uint32_t>(k.sequence)};
}

// Up to a group and a renderer deep, which is nearly every item: sorted as
// small records of packed keys, then put in that order. Keys are unique
// (every sequence is), so an item's first key already sets it apart from
// any item of another length.
bool sortPacked(std::vector<DrawItem>& items) {
    struct Record {
        Packed first, second;
        std::uint32_t index;
    };
    std::vector<Record> records;
    records.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (item.length > 2) return false;
        for (int k = 0; k < item.length; ++k)
            if (item.path[k].sequence > 0xFFFFFFFFu) return false;
        records.push_back({pack(item.path[0]), item.length > 1 ? pack(item.path[1]) : Packed{},
                           static_cast<std::uint32_t>(i)});
    }
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    std::vector<DrawItem> sorted;
    sorted.reserve(items.size());
    for (const Record& r : records) sorted.push_back(items[r.index]);
    items.swap(sorted);
    return true;
}

}  // namespace

void sortDrawItems(std::vector<DrawItem>& items) {
    if (!sortPacked(items)) std::sort(items.begin(), items.end());
}

}  // namespace eng
