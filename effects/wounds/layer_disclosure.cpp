#include "effects/wounds/layer_disclosure.h"

#include <limits>

#include "core/settings/settings.h"
#include "effects/blood/blood_source.h"
#include "effects/masking/mask.h"
#include "effects/masking/masked_sprite.h"
#include "effects/stains/splatter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/util/log.h"
#include "engine/util/random.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(LayerDisclosure, 0, f.base<ImpactListener>();
                  f("_toughness", &LayerDisclosure::_toughness);
                  f("_discloseMask", &LayerDisclosure::_discloseMask);
                  f("_discloseBruiseMask", &LayerDisclosure::_discloseBruiseMask);
                  f("_discloseNotMuchMask", &LayerDisclosure::_discloseNotMuchMask);
                  f("_limit", &LayerDisclosure::_limit));

namespace {
// The body part's mask: its splatter's, or one on the sprite's object or above.
SpriteMask::Mask* maskOf(eng::GameObject& sprite) {
    if (auto* splatter = sprite.getComponentInParent<Splatter>()) return splatter->GetMask();
    return sprite.getComponentInParent<SpriteMask::Mask>();
}
}  // namespace

void LayerDisclosure::onCreated() {
    IsHead = gameObject().name == "Head";
    // Our stickman's feet are a front and a back one.
    const std::string& name = gameObject().name;
    IsFoot = name == "Foot" || name.ends_with(" Foot");
    SpriteRenderer = gameObject().getComponentInChildren<eng::SpriteRenderer>();
    _bodyPart = gameObject().getComponentInChildren<BloodSource>();
    _limit = static_cast<int>(static_cast<float>(Settings::MaxImpactStainsPerObject));
    float t = Settings::BodyPartsToughness;
    if (t >= 1000)
        t = std::numeric_limits<float>::infinity();
    else if (IsFoot)
        t *= 10;
    _toughness = _initialToughness = t;
}

// An enlarged part is as much tougher as its squared scale grew. Followed at
// each impact rather than every frame: only impacts read it.
void LayerDisclosure::FollowScale() {
    const BloodSource* part = _bodyPart.get();
    if (!part || part->InitialSquaredScale() <= 0) return;
    _toughness =
        _initialToughness * transform().lossyScale().sqrMagnitude() / part->InitialSquaredScale();
}

void LayerDisclosure::onContactBegin(const eng::Collision& collision) {
    ImpactListener::onContactBegin(collision);
    Disclose();
}

void LayerDisclosure::Disclose() {
    if (!Settings::Violence.on()) return;
    if (const BloodSource* part = _bodyPart.get(); part && part->ShieldedFromWounds()) return;
    if (_limit <= 0) return;
    FollowScale();
    const float s = _sqrMagnitude, t = _toughness;
    if (s > t)
        AddWound(_discloseMask, 3);
    else if (!IsHead && !IsFoot)
        return;
    else if (s > t / 2)
        AddWound(_discloseBruiseMask, 2);
    else if (s > t / 3)
        AddWound(_discloseNotMuchMask, 1);
}

bool LayerDisclosure::AddWound(const eng::TemplateRef& wound, int level) {
    --_limit;
    eng::SpriteRenderer* skin = SpriteRenderer.get();
    if (!skin || wound.empty()) return false;
    eng::GameObject* object = nullptr;
    try {
        object =
            eng::Templates::instantiate(scene(), wound.path, _closestPoint, &skin->transform());
    } catch (const eng::TemplateError& e) {
        eng::logWarning(e.what());
        return false;
    }
    object->transform().setRotation(eng::Random::range(0.0f, 360.0f));
    auto* overlay = object->getComponentInChildren<eng::SpriteRenderer>();
    if (!overlay) return false;
    overlay->setSortingLayerName(skin->sortingLayerName());
    overlay->setSortingOrder(skin->sortingOrder() + level);
    auto* masked = overlay->gameObject().addComponent<SpriteMask::MaskedSprite>();
    masked->Mask = maskOf(skin->gameObject());
    masked->ApplyMask();
    if (!overlay->bounds().overlaps(skin->bounds())) {
        scene().destroy(object);
        return false;
    }
    OnDisclose.raise(level, _closestPoint);
    return true;
}

}  // namespace Quillmoor
