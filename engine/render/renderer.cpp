#include "engine/render/renderer.h"

#include <algorithm>
#include <array>

#include "engine/render/sorting_layers.h"
#include "engine/scene/fields.h"

namespace eng {

QM_COMPONENT_TYPE(Renderer, ExecutionOrder::Default,
                  f.property("sortingLayerName", &Renderer::sortingLayerName,
                             &Renderer::setSortingLayerName);
                  f.property("sortingOrder", &Renderer::sortingOrder, &Renderer::setSortingOrder);
                  f.property("material", &Renderer::materialPath, &Renderer::setMaterialPath));

namespace {
// One list a sorting layer (as a camera's mask of 32 takes them), so a camera
// looks only at the renderers of the layers it draws.
std::array<std::vector<Renderer*>, 32>& registry() {
    static std::array<std::vector<Renderer*>, 32> r;
    return r;
}
}  // namespace

std::uint64_t nextDrawSequence() {
    static std::uint64_t next = 0;
    return ++next;
}

Renderer::Renderer()
    : sortingLayer_(SortingLayers::defaultIndex()), drawSequence_(nextDrawSequence()) {}

Renderer::~Renderer() {
    Renderer::onDisabled();
}

std::string Renderer::sortingLayerName() const {
    return SortingLayers::name(sortingLayer_);
}

void Renderer::setSortingLayerName(std::string name) {
    int i = SortingLayers::index(name);
    bool registered = registryIndex_ >= 0;
    if (registered) unregister();
    sortingLayer_ = i < 0 ? SortingLayers::defaultIndex() : i;
    if (registered) enlist();
}

void Renderer::setSortingOrder(int order) {
    sortingOrder_ = std::clamp(order, -32768, 32767);
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    return material_ ? material_ : Material::defaultMaterial();
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
    materialPath_ = material_ ? material_->name() : std::string();
}

Material& Renderer::material() {
    if (!ownsMaterial_) {
        material_ = Materials::copy(*sharedMaterial());
        ownsMaterial_ = true;
    }
    return *material_;
}

void Renderer::setMaterialPath(std::string path) {
    materialPath_ = path;
    material_ = path.empty() ? nullptr : Materials::get(path);
    ownsMaterial_ = false;
}

const std::vector<Renderer*>& Renderer::onSortingLayer(int maskBit) {
    return registry()[maskBit & 31];
}

void Renderer::enlist() {
    auto& r = registry()[sortingLayer_ & 31];
    registryIndex_ = static_cast<int>(r.size());
    r.push_back(this);
}

void Renderer::unregister() {
    auto& r = registry()[sortingLayer_ & 31];
    Renderer* last = r.back();
    r[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    r.pop_back();
    registryIndex_ = -1;
}

void Renderer::onEnabled() {
    if (registryIndex_ < 0) enlist();
}

void Renderer::onDisabled() {
    if (registryIndex_ >= 0) unregister();
}

}  // namespace eng
