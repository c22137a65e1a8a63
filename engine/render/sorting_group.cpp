#include "engine/render/sorting_group.h"

#include <algorithm>
#include <unordered_map>

#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/scene/fields.h"

namespace eng {

QM_COMPONENT_TYPE(SortingGroup, ExecutionOrder::Default,
                  f.property("sortingLayerName", &SortingGroup::sortingLayerName,
                             &SortingGroup::setSortingLayerName);
                  f.property("sortingOrder", &SortingGroup::sortingOrder,
                             &SortingGroup::setSortingOrder));

namespace {
std::unordered_map<const GameObject*, SortingGroup*>& groups() {
    static std::unordered_map<const GameObject*, SortingGroup*> g;
    return g;
}
}  // namespace

SortingGroup::SortingGroup()
    : sortingLayer_(SortingLayers::defaultIndex()), drawSequence_(nextDrawSequence()) {}

SortingGroup::~SortingGroup() {
    SortingGroup::onDisabled();
}

std::string SortingGroup::sortingLayerName() const {
    return SortingLayers::name(sortingLayer_);
}

void SortingGroup::setSortingLayerName(std::string name) {
    int i = SortingLayers::index(name);
    sortingLayer_ = i < 0 ? SortingLayers::defaultIndex() : i;
}

void SortingGroup::setSortingOrder(int order) {
    sortingOrder_ = std::clamp(order, -32768, 32767);
}

const SortingGroup* SortingGroup::on(const GameObject& object) {
    auto& g = groups();
    auto it = g.find(&object);
    return it == g.end() ? nullptr : it->second;
}

bool SortingGroup::anyEnabled() {
    return !groups().empty();
}

void SortingGroup::onEnabled() {
    if (registered_) return;
    // One group per object counts; a second one waits for the first to go.
    registered_ = groups().emplace(&gameObject(), this).second;
}

void SortingGroup::onDisabled() {
    if (!registered_) return;
    groups().erase(&gameObject());
    registered_ = false;
}

}  // namespace eng
