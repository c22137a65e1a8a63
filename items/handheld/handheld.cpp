#include "items/handheld/handheld.h"

#include "core/settings/settings.h"
#include "engine/audio/audio_fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/util/random.h"
#include "items/explosives/grenade.h"
#include "ragdoll/hands/hand.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(
    Handheld, eng::ExecutionOrder::Default,
    f("A", &Handheld::A)("B", &Handheld::B)("Hand", &Handheld::Hand)(
        "RigidBody", &Handheld::RigidBody)("TargetJointPoint", &Handheld::TargetJointPoint)(
        "TriggerHandPoint", &Handheld::TriggerHandPoint)("SecondaryHandPoint",
                                                         &Handheld::SecondaryHandPoint)(
        "_useSounds", &Handheld::_useSounds)("_collider", &Handheld::_collider)(
        "SpriteRenderers", &Handheld::SpriteRenderers)("_sortingGroup", &Handheld::_sortingGroup)(
        "_initialSortingOrder", &Handheld::_initialSortingOrder)("Inaccuracy",
                                                                 &Handheld::Inaccuracy));

void Handheld::onCreated() {
    SpriteRenderers.clear();
    SpriteRenderersBackup.clear();
    for (eng::SpriteRenderer* r : gameObject().getComponentsInChildren<eng::SpriteRenderer>(true))
        AddSpriteRenderer(*r);
}

void Handheld::AddSpriteRenderer(eng::SpriteRenderer& renderer) {
    SpriteRenderers.emplace_back(&renderer);
    SpriteRenderersBackup.emplace_back(&renderer, renderer.sortingOrder());
}

const int* Handheld::BackedUpOrder(const eng::SpriteRenderer& renderer) const {
    for (const auto& [r, order] : SpriteRenderersBackup)
        if (r.get() == &renderer) return &order;
    return nullptr;
}

void Handheld::onFirstFrame() {
    RigidBody = gameObject().getComponentInChildren<eng::RigidBody>();
    _collider = gameObject().getComponentInChildren<eng::Collider>();
    _sortingGroup = gameObject().getComponentInChildren<eng::SortingGroup>(true);
    if (_sortingGroup) _initialSortingOrder = _sortingGroup->sortingOrder();
    if (Settings::RandomFlipOnSpawn.on() && eng::Random::range(-1, 1) == -1) {
        eng::Vec3 s = transform().localScale();
        transform().setLocalScale({-s.x, s.y, s.z});
    }
}

void Handheld::SetHand(Quillmoor::Hand& hand) {
    Hand = &hand;
    if (!_sortingGroup) return;
    if (auto* first = hand.gameObject().getComponentInChildren<eng::SpriteRenderer>(true))
        _sortingGroup->setSortingOrder(first->sortingOrder() - 10);
}

void Handheld::Thrown() {
    if (auto* grenade = gameObject().getComponentInChildren<Grenade>(true)) grenade->Use();
}

eng::RigidBody* Handheld::HeldBody() const {
    return RigidBody.get();
}

eng::GameObject* Handheld::TriggerGrip() const {
    return TriggerHandPoint.get();
}

eng::GameObject* Handheld::SecondaryGrip() const {
    return SecondaryHandPoint.get();
}

eng::GameObject* Handheld::AimPoint() const {
    return TargetJointPoint.get();
}

// A renderer that joined without a backed-up order takes the shift alone.
void Handheld::ShiftSortingOrders(int shift) {
    for (const auto& ref : SpriteRenderers)
        if (eng::SpriteRenderer* r = ref.get()) {
            const int* saved = BackedUpOrder(*r);
            r->setSortingOrder(saved ? *saved + shift : shift);
        }
}

void Handheld::RestoreSortingOrders() {
    for (const auto& [renderer, order] : SpriteRenderersBackup)
        if (eng::SpriteRenderer* r = renderer.get()) r->setSortingOrder(order);
}

void Handheld::LoseHand() {
    Hand.reset();
    if (_sortingGroup) _sortingGroup->setSortingOrder(_initialSortingOrder);
}

}  // namespace Quillmoor
