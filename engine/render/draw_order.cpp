#include "engine/render/draw_order.h"

#include <algorithm>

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

void sortDrawItems(std::vector<DrawItem>& items) {
    std::sort(items.begin(), items.end());
}

}  // namespace eng
