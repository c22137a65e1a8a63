#pragma once
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "ragdoll/hands/held_item.h"

namespace eng {
class HingeJoint;
class TargetJoint;
}  // namespace eng

namespace Quillmoor {

class Arm;
class BodyPart;
class RotateToSurface;
class Stickman;

// A stickman's hand: takes held items when its arm's grab button is
// pressed and it touches one, holds them with a hinge and steers them with a
// target joint; and, while the character hangs in the air held by someone
// (or while the user drags this hand), grabs what it touches.
class Hand : public eng::Component {
    QM_COMPONENT(Hand)
  public:
    // Read every frame, so beside the component's own fields.
    eng::Ref<eng::HingeJoint> _grabJoint;
    eng::Ref<eng::TargetJoint> HandheldTargetJoint;
    eng::Ref<eng::HingeJoint> HandJoint;
    eng::Ref<Quillmoor::BodyPart> BodyPart;
    eng::Ref<HeldItem> Handheld;
    eng::Ref<Quillmoor::Arm> Arm;
    eng::Ref<Quillmoor::Stickman> Stickman;
    eng::Ref<eng::GameObject> _objectHoldPoint;
    bool _isDroppingItem = false;
    eng::Ref<RotateToSurface> _frontFoot, _backFoot;
    float _grabJointBreakForce = eng::kInfinity;

    // The hold point is not used; the item goes to _objectHoldPoint.
    void Pickup(HeldItem& item, eng::GameObject* holdPoint, bool grabWithBothHands);
    void Drop();
    void FlipItem();
    void DestroyGrabJoint();
    // The other arm's hand, or none.
    Hand* OtherHand() const;

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onFirstFrame() override;
    void onUpdate() override;
    void onContactBegin(const eng::Collision& collision) override;
    void onJointBreak(eng::Joint& joint) override;

  private:
    void takeItem(const eng::Collision& collision);
    void grab(const eng::Collision& collision);
    bool mayGrab(const eng::Collision& collision) const;
    bool heldByPointer() const;
    bool aFootStands() const;
    void holdWithHinge(HeldItem& item, bool secondaryGrip);
    void addAimingJoint(HeldItem& item);
    eng::Routine DropPause(eng::Ref<HeldItem> item);
};

}  // namespace Quillmoor
