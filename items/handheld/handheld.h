#pragma once
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "items/weapons/weapon_data.h"
#include "ragdoll/hands/held_item.h"

namespace eng {
class AudioClip;
class Collider;
class RigidBody;
class SortingGroup;
class SpriteRenderer;
}  // namespace eng

namespace Quillmoor {

// The item's side of being held: which body a hand joins, where each hand
// grips, where the aiming joint pulls, which renderers are re-ordered while
// held, how far a shot may stray. Subclasses give Use a meaning.
class Handheld : public HeldItem {
    QM_COMPONENT(Handheld)
  public:
    // A custom weapon's description; a stock item's has an empty name.
    Quillmoor::WeaponData WeaponData;
    eng::Ref<eng::GameObject> A, B;
    eng::Ref<Quillmoor::Hand> Hand;
    eng::Ref<eng::RigidBody> RigidBody;
    eng::Ref<eng::GameObject> TargetJointPoint;
    eng::Ref<eng::GameObject> TriggerHandPoint;
    eng::Ref<eng::GameObject> SecondaryHandPoint;
    std::vector<const eng::AudioClip*> _useSounds;
    eng::Ref<eng::Collider> _collider;
    // Each renderer's sorting order as it was when the item was created.
    std::vector<std::pair<eng::Ref<eng::SpriteRenderer>, int>> SpriteRenderersBackup;
    std::vector<eng::Ref<eng::SpriteRenderer>> SpriteRenderers;
    eng::Ref<eng::SortingGroup> _sortingGroup;
    int _initialSortingOrder = 0;
    float Inaccuracy = 0;

    void SetHand(Quillmoor::Hand& hand) override;
    void LoseHand() override;
    // Nothing for a plain item.
    void Use() override {}
    bool IsAutomatic() const override { return false; }
    // A thrown grenade has its pin pulled.
    void Thrown() override;

    bool IsHeld() const override { return bool(Hand); }
    eng::RigidBody* HeldBody() const override;
    eng::GameObject* TriggerGrip() const override;
    eng::GameObject* SecondaryGrip() const override;
    eng::GameObject* AimPoint() const override;
    void ShiftSortingOrders(int shift) override;
    void RestoreSortingOrders() override;
    float AimInaccuracy() const override { return Inaccuracy; }

    // The backed-up order of a renderer, if it has one.
    const int* BackedUpOrder(const eng::SpriteRenderer& renderer) const;
    // Adds a renderer that joined the item later (a sticker), with its order now.
    void AddSpriteRenderer(eng::SpriteRenderer& renderer);

    void onCreated() override;
    void onFirstFrame() override;
};

}  // namespace Quillmoor
