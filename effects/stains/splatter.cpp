#include "effects/stains/splatter.h"

#include "core/services/fade_and_destroy.h"
#include "core/settings/settings.h"
#include "effects/masking/mask.h"
#include "effects/masking/masked_sprite.h"
#include "effects/splats.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/util/log.h"
#include "engine/util/random.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(Splatter, 0, f("_visibleInside", &Splatter::_visibleInside);
                  f("_sortingOrder", &Splatter::_sortingOrder);
                  f("_positionOffset", &Splatter::_positionOffset);
                  f("_customScale", &Splatter::_customScale); f("zOffset", &Splatter::zOffset));

namespace {
constexpr int kHighestOrder = 32767;

bool covered(eng::Vec2 point) {
    auto& live = Splatter::SplatsRenderers();
    std::erase_if(live, [](const eng::Ref<eng::SpriteRenderer>& r) { return !r; });
    for (const auto& ref : live) {
        const eng::Rect b = ref->bounds();
        const eng::Vec2 middle = b.center(), half{b.width / 8, b.height / 8};
        if (std::abs(point.x - middle.x) <= half.x && std::abs(point.y - middle.y) <= half.y)
            return true;
    }
    return false;
}

// One stain goes for each one that comes once the list is full.
void retireOldest() {
    auto& live = Splatter::SplatsRenderers();
    if (static_cast<float>(live.size()) <= Settings::MaxTotalSplats || live.empty()) return;
    eng::Ref<eng::SpriteRenderer> oldest = live.front();
    live.erase(live.begin());
    if (oldest)
        if (auto* fade = oldest->getComponent<FadeAndDestroy>()) fade->ForceRemove();
}
}  // namespace

std::vector<eng::Ref<eng::SpriteRenderer>>& Splatter::SplatsRenderers() {
    return Splats::Live();
}

void Splatter::onCreated() {
    _spriteRenderer = gameObject().getComponentInChildren<eng::SpriteRenderer>();
    if (auto* group = getComponent<eng::SortingGroup>()) {
        SortingGroup = group;
        const eng::SpriteRenderer* r = _spriteRenderer.get();
        group->setSortingOrder(r ? r->sortingOrder() : _sortingOrder);
        group->setSortingLayerName(r ? r->sortingLayerName() : "Default");
        group->setEnabled(false);
    }
}

SpriteMask::Mask* Splatter::GetMask() {
    if (!_spriteMask) makeMask();
    return _spriteMask.get();
}

void Splatter::makeMask() {
    eng::SpriteRenderer* renderer = _spriteRenderer.get();
    eng::Transform& holder = renderer ? renderer->transform() : transform();
    eng::GameObject* object = scene().createObject("Mask", &holder);
    auto* mask = object->addComponent<SpriteMask::Mask>();
    mask->maskSprite =
        renderer && renderer->sprite() ? renderer->sprite() : eng::Sprites::get("Square");
    const bool unscaled = _customScale.x * _customScale.x + _customScale.y * _customScale.y +
                              _customScale.z * _customScale.z <
                          1e-10f;
    eng::Vec3 scale = unscaled ? eng::Vec3{1, 1, 1} : _customScale;
    // A mirrored sprite mirrors its shape.
    if (renderer && renderer->flipX) scale.x = -scale.x;
    if (renderer && renderer->flipY) scale.y = -scale.y;
    object->transform().setLocalScale(scale);
    object->transform().setLocalPosition({0, 0, 0});
    object->transform().setRotation(holder.rotation());
    const eng::Vec3 at = object->transform().position();
    object->transform().setPosition(
        eng::Vec3{at.x + _positionOffset.x, at.y + _positionOffset.y, at.z});
    _spriteMask = mask;
}

void Splatter::onDisabled() {
    if (eng::SortingGroup* group = SortingGroup.get()) group->setEnabled(false);
}

eng::SpriteRenderer* Splatter::AddSplat(const eng::TemplateRef& stain, eng::Vec3 point,
                                        bool behind) {
    if (stain.empty() || covered(point.xy())) return nullptr;
    eng::GameObject* object = nullptr;
    try {
        object = eng::Templates::instantiate(scene(), stain.path, point.xy());
    } catch (const eng::TemplateError& e) {
        eng::logWarning(e.what());
        return nullptr;
    }
    object->transform().setPosition(eng::Vec3{point.x, point.y, point.z + zOffset});
    object->transform().setRotation(eng::Random::range(0.0f, 360.0f));
    const eng::Vec3 size = object->transform().localScale(), own = transform().lossyScale();
    object->transform().setParent(&transform());
    object->transform().setLocalScale(
        {own.x != 0 ? size.x / own.x : size.x, own.y != 0 ? size.y / own.y : size.y, size.z});
    auto* renderer = object->getComponent<eng::SpriteRenderer>();
    if (!renderer) return nullptr;
    renderer->setEnabled(true);
    SpriteMask::Mask* mask = GetMask();
    if (mask)
        mask->maskType = _visibleInside ? SpriteMask::MaskType::Hard_Inside_Lit
                                        : SpriteMask::MaskType::Hard_Outside_Lit;
    sortLikeTheObject(*renderer, behind);
    auto* masked = object->addComponent<SpriteMask::MaskedSprite>();
    masked->Mask = mask;
    masked->ApplyMask();
    SplatsRenderers().push_back(renderer);
    retireOldest();
    return renderer;
}

void Splatter::sortLikeTheObject(eng::SpriteRenderer& stain, bool behind) {
    stain.setSortingLayerName(behind ? "Default" : "In Front of Stickman");
    const eng::SpriteRenderer* own = _spriteRenderer.get();
    if (!own) return;
    stain.setSortingLayerName(own->sortingLayerName());
    const int order = own->sortingOrder();
    stain.setSortingOrder(order == kHighestOrder ? order - 1 : order + 1);
}

}  // namespace Quillmoor
