#include "ragdoll/hands/hand.h"

#include <algorithm>

#include "core/settings/settings.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/target_joint.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/util/random.h"
#include "ragdoll/body_part.h"
#include "ragdoll/grabber_view.h"
#include "ragdoll/hands/arm.h"
#include "ragdoll/hands/control_panel_view.h"
#include "ragdoll/pose/holding.h"
#include "ragdoll/pose/rotate_to_surface.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(
    Hand, eng::ExecutionOrder::Default,
    f("HandheldTargetJoint",
      &Hand::HandheldTargetJoint)("HandJoint", &Hand::HandJoint)("BodyPart", &Hand::BodyPart)(
        "Handheld", &Hand::Handheld)("Arm", &Hand::Arm)("Stickman", &Hand::Stickman)(
        "_objectHoldPoint", &Hand::_objectHoldPoint)("_isDroppingItem", &Hand::_isDroppingItem)(
        "_frontFoot", &Hand::_frontFoot)("_backFoot", &Hand::_backFoot)(
        "_grabJointBreakForce", &Hand::_grabJointBreakForce)("_grabJoint", &Hand::_grabJoint));

namespace {
constexpr int kFrontHoldShift = -250;
constexpr int kBackHoldShift = -1350;
constexpr float kDropPauseSeconds = 1;

eng::RigidBody* itemBody(HeldItem& item) {
    if (eng::RigidBody* rb = item.HeldBody()) return rb;
    return item.gameObject().getComponentInChildren<eng::RigidBody>();
}
}  // namespace

void Hand::onCreated() {
    BodyPart = getComponent<Quillmoor::BodyPart>();
    // A torn-off hand rebuilt from a saved room is no longer below its stickman.
    if (!Stickman) Stickman = gameObject().getComponentInParent<Quillmoor::Stickman>();
    if (!Arm) Arm = gameObject().getComponentInParent<Quillmoor::Arm>();
}

void Hand::onEnabled() {
    if (Quillmoor::Stickman* s = Stickman.get())
        s->HasDied.add(this, [this] {
            DestroyGrabJoint();
            Drop();
        });
}

void Hand::onDisabled() {
    if (Quillmoor::Stickman* s = Stickman.get()) s->HasDied.remove(this);
}

void Hand::onFirstFrame() {
    _grabJointBreakForce = Settings::Limit(Settings::HumanHandGrabForceLimitWhileInTheAir, 100000);
    if (Quillmoor::Stickman* s = Stickman.get()) {
        _frontFoot = s->_frontFoot;
        _backFoot = s->_backFoot;
    }
}

Hand* Hand::OtherHand() const {
    Quillmoor::Arm* arm = Arm.get();
    Quillmoor::Arm* other = arm ? arm->OtherArm.get() : nullptr;
    return other ? other->Hand.get() : nullptr;
}

// --- taking and holding items ----------------------------------------------

void Hand::onContactBegin(const eng::Collision& collision) {
    Quillmoor::Stickman* s = Stickman.get();
    if (!s || s->IsDead || !BodyPart || BodyPart->DisconnectedFromHead || _isDroppingItem) return;
    takeItem(collision);
    if (mayGrab(collision)) grab(collision);
}

void Hand::takeItem(const eng::Collision& collision) {
    if (Handheld || ControlPanelView::ControlledStickman != Stickman.get()) return;
    bool back = Arm && Arm->IsBackArm;
    bool& pressed =
        back ? ControlPanelView::BackArmGrabPressed : ControlPanelView::FrontArmGrabPressed;
    if (!pressed || !collision.otherRigidBody || !collision.otherCollider) return;
    auto* item = collision.otherCollider->gameObject().getComponentInParent<HeldItem>();
    if (!item || item->IsHeld()) return;
    auto& show = ControlPanelView::ShowDropButton;
    if (ControlPanelView::BackArmGrabPressed && ControlPanelView::FrontArmGrabPressed) {
        Pickup(*item, nullptr, true);
        if (Hand* other = OtherHand()) other->Pickup(*item, nullptr, true);
        ControlPanelView::BackArmGrabPressed = ControlPanelView::FrontArmGrabPressed = false;
        if (show) {
            show(true);
            show(false);
        }
    } else {
        Pickup(*item, nullptr, false);
        pressed = false;
        if (show) show(back);
    }
}

void Hand::Pickup(HeldItem& item, eng::GameObject*, bool grabWithBothHands) {
    if (Handheld || !BodyPart || BodyPart->DisconnectedFromHead) return;
    Quillmoor::Stickman* s = Stickman.get();
    Handheld = &item;
    DestroyGrabJoint();
    BodyPart->PreventBreakingWhileJointIsBusy();
    if (!item.IsHeld()) {
        if (s) s->IgnoreCollisionWith(item.gameObject());
        if (eng::GameObject* holdPoint = _objectHoldPoint.get())
            item.transform().setParent(&holdPoint->transform());
        item.SetHand(*this);
        FlipItem();
    }
    Hand* other = OtherHand();
    bool sharedWithOther = other && other->Handheld == &item;
    bool backArm = Arm && Arm->IsBackArm;
    item.ShiftSortingOrders(sharedWithOther || !backArm ? kFrontHoldShift : kBackHoldShift);
    if (other && other->Handheld && !sharedWithOther)
        for (const auto& mine : item.gameObject().getComponentsInChildren<eng::Collider>(true))
            for (const auto& theirs :
                 other->Handheld->gameObject().getComponentsInChildren<eng::Collider>(true))
                eng::Physics::ignoreCollision(*mine, *theirs);
    bool secondaryGrip = backArm && grabWithBothHands && item.SecondaryGrip();
    holdWithHinge(item, secondaryGrip);
    if (!secondaryGrip) addAimingJoint(item);
}

void Hand::holdWithHinge(HeldItem& item, bool secondaryGrip) {
    eng::RigidBody* body = itemBody(item);
    if (!body) return;
    eng::GameObject* grip = secondaryGrip ? item.SecondaryGrip() : item.TriggerGrip();
    auto* joint = gameObject().addComponent<eng::HingeJoint>();
    joint->setAutoConfigureConnectedAnchor(false);
    joint->setAnchor({0, 0});
    joint->setConnectedAnchor(
        grip ? body->transform().inverseTransformPoint(grip->transform().position().xy())
             : eng::Vec2{});
    joint->setConnectedBody(body);
    // Both limits at one angle: the item sits in the hand pointing out of the fist.
    float hold = -90 - joint->referenceAngle();
    joint->setLowerAngle(hold);
    joint->setUpperAngle(hold);
    joint->setUseLimits(true);
    HandJoint = joint;
}

void Hand::addAimingJoint(HeldItem& item) {
    eng::RigidBody* body = itemBody(item);
    Quillmoor::Stickman* s = Stickman.get();
    if (!body || !s) return;
    auto* joint = body->gameObject().addComponent<eng::TargetJoint>();
    joint->setAutoConfigureTarget(false);
    eng::GameObject* point = item.AimPoint();
    joint->setAnchor(
        point ? body->transform().inverseTransformPoint(point->transform().position().xy())
              : eng::Vec2{});
    joint->setMaxForce(s->HandheldTargetJointMaxForce);
    joint->setFrequency(s->HandheldTargetJointFrequency);
    joint->setDampingRatio(s->HandheldTargetJointDampingRatio);
    joint->setEnabled(false);
    HandheldTargetJoint = joint;
}

void Hand::FlipItem() {
    HeldItem* item = Handheld.get();
    Quillmoor::Stickman* s = Stickman.get();
    if (!item || !s) return;
    eng::Vec3 scale = item->transform().localScale();
    float sign = s->IsTurnedToLeft ? -1.0f : 1.0f;
    item->transform().setLocalScale(
        {sign * std::fabs(scale.x), sign * std::fabs(scale.y), scale.z});
}

// --- dropping ---------------------------------------------------------------

void Hand::Drop() {
    HeldItem* item = Handheld.get();
    if (!item) return;
    startRoutine(DropPause(item));
    if (auto* j = HandheldTargetJoint.get()) scene().destroy(j);
    if (auto* j = HandJoint.get()) scene().destroy(j);
    HandheldTargetJoint.reset();
    HandJoint.reset();
    item->transform().setParent(nullptr);
    Hand* other = OtherHand();
    bool shared = other && other->Handheld == item;
    item->RestoreSortingOrders();
    item->LoseHand();
    if (eng::RigidBody* body = itemBody(*item); body && body->bodyType() != eng::BodyType::Static) {
        float share = shared ? 0.5f : 1.0f;
        float facing = Stickman && Stickman->IsTurnedToLeft ? -1.0f : 1.0f;
        body->setVelocity(body->velocity() +
                          eng::Vec2{facing * eng::Random::range(3.0f, 5.0f), 0} * share);
        body->setAngularVelocity(body->angularVelocity() +
                                 2 * eng::Random::range(-360.0f, 360.0f) * share);
    }
    if (Quillmoor::Arm* arm = Arm.get()) {
        arm->SwitchCopycatsState(true);
        arm->IsAiming = false;
    }
    Handheld.reset();
}

eng::Routine Hand::DropPause(eng::Ref<HeldItem> dropped) {
    _isDroppingItem = true;
    co_await eng::WaitSeconds(kDropPauseSeconds);
    HeldItem* item = dropped.get();
    Quillmoor::Stickman* s = Stickman.get();
    if (item && s) {
        Hand* other = OtherHand();
        if (other && other->Handheld && other->Handheld != item)
            for (auto* mine : item->gameObject().getComponentsInChildren<eng::Collider>(true))
                for (auto* theirs :
                     other->Handheld->gameObject().getComponentsInChildren<eng::Collider>(true))
                    eng::Physics::ignoreCollision(*mine, *theirs, false);
        s->UnIgnoreCollisionWith(item->gameObject());
        auto itemColliders = item->gameObject().getComponentsInChildren<eng::Collider>();
        for (const auto& part : s->AllBodyParts)
            if (part)
                if (auto* first = part->getComponent<eng::Collider>())
                    for (eng::Collider* c : itemColliders)
                        if (c->isActiveAndEnabled())
                            eng::Physics::ignoreCollision(*first, *c, false);
    }
    _isDroppingItem = false;
}

// --- grabbing what the hand touches -----------------------------------------

bool Hand::heldByPointer() const {
    return GrabberView::GrabbedObject && GrabberView::GrabbedObject() == &gameObject();
}

bool Hand::mayGrab(const eng::Collision& collision) const {
    Quillmoor::Stickman* s = Stickman.get();
    if (_grabJoint || Handheld || !collision.otherRigidBody || !s) return false;
    if (heldByPointer()) {
        bool otherIsStickman = collision.otherRigidBody->gameObject().tag == "Stickman";
        return !otherIsStickman || Settings::StickmanGrabsStickmanWhenPlayerHoldsTheirHand.on();
    }
    RotateToSurface *front = _frontFoot.get(), *back = _backFoot.get();
    bool airborne = front && back && !front->IsTouchingSomething && !back->IsTouchingSomething;
    return airborne && IsHeldBySomeone(*s);
}

void Hand::grab(const eng::Collision& collision) {
    eng::RigidBody* other = collision.otherRigidBody;
    eng::Vec2 contact =
        collision.contactCount > 0 ? collision.points[0].point : transform().position().xy();
    eng::Vec2 p =
        collision.otherCollider ? collision.otherCollider->closestPoint(contact) : contact;
    auto* joint = gameObject().addComponent<eng::HingeJoint>();
    joint->setAutoConfigureConnectedAnchor(false);
    joint->setAnchor(transform().inverseTransformPoint(p));
    joint->setConnectedAnchor(other->transform().inverseTransformPoint(p));
    joint->setBreakForce(_grabJointBreakForce);
    joint->setConnectedBody(other);
    _grabJoint = joint;
    Quillmoor::Stickman* grabbed = other->gameObject().getComponentInParent<Quillmoor::Stickman>();
    Quillmoor::Stickman* self = Stickman.get();
    if (grabbed && grabbed != self) {
        auto& list = grabbed->StickmansGrabbedBy;
        if (std::find(list.begin(), list.end(), self) == list.end()) list.emplace_back(self);
    }
}

bool Hand::aFootStands() const {
    auto stands = [](RotateToSurface* foot) {
        return foot && foot->BodyPart && !foot->IsTouchingOtherHuman && foot->IsTouchingSomething;
    };
    return stands(_backFoot.get()) || stands(_frontFoot.get());
}

void Hand::onUpdate() {
    // Nearly always nothing is held: known without looking up the character.
    if (!_grabJoint) return;
    Quillmoor::Stickman* s = Stickman.get();
    if (!s) return;
    bool heldByBoth = s->IsGrabbedByTool && !s->StickmansGrabbedBy.empty();
    if (heldByBoth || heldByPointer()) return;
    if (aFootStands()) DestroyGrabJoint();
}

void Hand::DestroyGrabJoint() {
    eng::HingeJoint* joint = _grabJoint.get();
    if (!joint) return;
    if (eng::RigidBody* body = joint->connectedBody().get())
        if (auto* grabbed = body->gameObject().getComponentInParent<Quillmoor::Stickman>())
            std::erase(grabbed->StickmansGrabbedBy, eng::Ref<Quillmoor::Stickman>(Stickman.get()));
    scene().destroy(joint);
    _grabJoint.reset();
}

void Hand::onJointBreak(eng::Joint& joint) {
    if (&joint == _grabJoint.get()) DestroyGrabJoint();
}

}  // namespace Quillmoor
