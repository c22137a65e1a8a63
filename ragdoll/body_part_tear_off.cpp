// Tearing parts off the body, and keeping joints whole while they turn.
#include "core/audio/audio.h"
#include "engine/camera/camera_rig.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "ragdoll/body_part.h"
#include "ragdoll/hands/arm.h"
#include "ragdoll/hands/control_panel_view.h"
#include "ragdoll/hands/hand.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {

namespace {

void forgetFollowing(eng::GameObject& object) {
    if (eng::CameraRig* rig = eng::CameraRig::instance()) rig->removeFollowTarget(object);
}

// A hand cut off from the head can neither aim nor throw, so it lets go.
void dropFromCutOffHands(Stickman& owner) {
    for (const auto& arm : owner.Arms)
        if (Hand* hand = arm ? arm->Hand.get() : nullptr)
            if (hand->BodyPart && hand->BodyPart->DisconnectedFromHead) hand->Drop();
}

}  // namespace

void BodyPart::TearOff(bool byPressure) {
    if (!damageAllowed() || IsTornOff) return;
    IsTornOff = true;
    if (Audio::Instance && _limbTearOffSound)
        Audio::Instance->MakeSound(_limbTearOffSound, transform().position().xy(), &gameObject(), 1,
                                   AudioSourcePriority::Collision);
    forgetFollowing(gameObject());
    if (BodyPart* other = _jointBreakerToTearOffOnTearOff.get()) {
        forgetFollowing(other->gameObject());
        other->TearOff(false);
    }
    DisconnectedFromHead = true;
    Quillmoor::Stickman* owner = Stickman.get();
    if (byPressure && gameObject().name == "Chest" && owner) {
        for (const auto* arm : {&owner->FrontArmParts, &owner->BackArmParts})
            _rotationCopycatsToDisableOnTearOff.insert(_rotationCopycatsToDisableOnTearOff.end(),
                                                       arm->begin(), arm->end());
    }
    if (owner) std::erase(owner->ConnectedBodyParts, eng::Ref<BodyPart>(this));
    NoteBloodChanged();
    for (const auto& ref : _rotationCopycatsToDisableOnTearOff)
        if (BodyPart* copycat = ref.get()) leaveCharacter(*copycat);
    woundBothSidesOfTheTear();
    dieIfVital();
    detachFromBody();
    if (!owner) return;
    for (const auto& ref : owner->AllBodyParts)
        if (BodyPart* part = ref.get()) part->UpdateConnectedToThisBodyPartBodyParts();
    dropFromCutOffHands(*owner);
    if (ControlPanelView::ControlledStickman.get() == owner && ControlPanelView::RefreshButtons)
        ControlPanelView::RefreshButtons();
}

// A piece that carries a vital part away kills as if that part were torn off.
void BodyPart::leaveCharacter(BodyPart& part) {
    part.DisconnectedFromHead = true;
    part.dieIfVital();
    forgetFollowing(part.gameObject());
    if (Quillmoor::Stickman* owner = Stickman.get())
        std::erase(owner->ConnectedBodyParts, eng::Ref<BodyPart>(&part));
    NoteBloodChanged();
}

void BodyPart::woundBothSidesOfTheTear() {
    eng::Vec2 tear = transform().transformPoint(_jointAnchorPoint);
    AddOpenWound(transform(), tear);
    eng::HingeJoint* joint = _hingeJoint.get();
    eng::RigidBody* neighbour = joint ? joint->connectedBody().get() : nullptr;
    if (!neighbour) return;
    if (auto* other = neighbour->getComponent<BodyPart>())
        other->AddOpenWound(neighbour->transform(), tear);
}

// The joint lets go at once, not at the end of the frame, so the physics
// steps still to come in this frame already see the part loose. A joint that
// broke goes by itself.
void BodyPart::detachFromBody() {
    if (eng::HingeJoint* joint = _hingeJoint.get(); joint && !joint->broken()) {
        joint->setEnabled(false);
        scene().destroy(joint);
    }
    transform().setParent(nullptr, true);
}

// A wound on the body bleeds the whole body, so that a stickman that lost a
// limb bleeds out; a severed piece bleeds what hangs from the wounded part.
void BodyPart::UpdateConnectedToThisBodyPartBodyParts() {
    _connectedBodyParts.clear();
    Quillmoor::Stickman* owner = Stickman.get();
    if (owner && !DisconnectedFromHead) {
        _connectedBodyParts = owner->ConnectedBodyParts;
        return;
    }
    for (BodyPart* part : gameObject().getComponentsInChildren<BodyPart>(true))
        _connectedBodyParts.push_back(part);
}

void BodyPart::FlipJoint() {
    eng::HingeJoint* joint = _hingeJoint.get();
    if (!joint || IsTornOff) return;
    bool useLimits = joint->useLimits();
    float lower = joint->lowerAngle(), upper = joint->upperAngle();
    joint->setLowerAngle(-upper);
    joint->setUpperAngle(-lower);
    joint->setUseLimits(useLimits);
    if (eng::RigidBody* body = RigidBody.get()) body->setAngularVelocity(0);
    PreventBreakingWhileJointIsBusy();
}

void BodyPart::PreventBreakingWhileJointIsBusy() {
    IsJointBusyRotating = true;
    if (eng::HingeJoint* joint = _hingeJoint.get()) joint->setBreakForce(eng::kInfinity);
}

void BodyPart::MakeChildrenEscapeFromPressureDestroy() {
    eng::GameObject* root = RootBodyPartsTransform.get();
    for (const auto& ref : _bodyPartsToMoveOutsideOfParentOnPressureDestroy)
        if (eng::GameObject* child = ref.get())
            child->transform().setParent(root ? &root->transform() : nullptr, true);
}

}  // namespace Quillmoor
