#pragma once
#include "engine/scene/component.h"

namespace eng {
class GameObject;
class RigidBody;
}  // namespace eng

namespace Quillmoor {

class Hand;

// What a hand needs of the item it holds. The items live above the ragdoll
// (Handheld is the one the game has); a hand takes any component that offers this.
class HeldItem : public eng::Component {
  public:
    // Whether a hand holds it already.
    virtual bool IsHeld() const = 0;
    virtual void SetHand(Hand& hand) = 0;
    virtual void LoseHand() = 0;
    // The body a hand joins and throws; none before the item's first frame.
    virtual eng::RigidBody* HeldBody() const = 0;
    // Where the hand grips: by the trigger, or the second hand of a two-handed hold (none
    // for a one-handed item).
    virtual eng::GameObject* TriggerGrip() const = 0;
    virtual eng::GameObject* SecondaryGrip() const = 0;
    // Where the aiming joint pulls.
    virtual eng::GameObject* AimPoint() const = 0;
    // Moves every renderer to its order from when the item was created plus `shift`;
    // restoring puts each back at that order.
    virtual void ShiftSortingOrders(int shift) = 0;
    virtual void RestoreSortingOrders() = 0;
    // Performs the item's action once.
    virtual void Use() = 0;
    // Told as a throw lets go of it, before the hand drops it (a grenade pulls its pin).
    virtual void Thrown() {}
    // Aimed and used again for as long as the pointer is held, not once per press.
    virtual bool IsAutomatic() const = 0;
    // How far a shot may stray either side, in degrees.
    virtual float AimInaccuracy() const = 0;
};

}  // namespace Quillmoor
