// The commands of the control panel's buttons, and the buttons they show.
#include "control/control_panel.h"
#include "engine/camera/camera_rig.h"
#include "engine/ui/group.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/slider.h"
#include "ragdoll/body_part.h"
#include "ragdoll/hands/arm.h"
#include "ragdoll/hands/hand.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {
namespace {

void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (eng::GameObject* o = object.get()) o->setActive(active);
}

bool cutOff(const Hand* h) {
    return !h || !h->BodyPart || h->BodyPart->DisconnectedFromHead;
}

HeldItem* heldBy(const Hand* h) {
    return h ? h->Handheld.get() : nullptr;
}

// The one button opens the item controls and closes them again.
void labelUseButton(const eng::Ref<eng::GameObject>& button, bool itemControlsShown) {
    eng::GameObject* b = button.get();
    auto* label = b ? b->getComponentInChildren<eng::ui::LocalizedText>(true) : nullptr;
    if (!label) return;
    label->key = itemControlsShown ? "Control.Back" : "Control.Use";
    label->refresh();
}

}  // namespace

void ControlPanel::Upright() {
    if (Stickman* s = StickmanUnderControl.get()) s->RotatePoseToSurface = true;
}

void ControlPanel::Freely() {
    if (Stickman* s = StickmanUnderControl.get()) s->RotatePoseToSurface = false;
}

void ControlPanel::SetRagdollPoseInfluence() {
    Stickman* s = StickmanUnderControl.get();
    if (s && _creaturePoseInfluenceSlider) s->PoseInfluence = _creaturePoseInfluenceSlider->value();
}

void ControlPanel::Flip() {
    Stickman* s = StickmanUnderControl.get();
    if (s && !s->IsDead) s->Flip();
}

void ControlPanel::MakeCameraChaseStickman() {
    setActive(_baseControlsChaseButton, false);
    setActive(_baseControlsStopChasingButton, true);
    Stickman* s = StickmanUnderControl.get();
    eng::CameraRig* rig = eng::CameraRig::instance();
    if (!s || !rig) return;
    for (const auto& part : s->ConnectedBodyParts)
        if (part) rig->addFollowTarget(part->gameObject(), 1, 1, 0, {0, 0});
    _isChasing = true;
}

void ControlPanel::StopCameraChasing() {
    setActive(_baseControlsChaseButton, true);
    setActive(_baseControlsStopChasingButton, false);
    if (eng::CameraRig* rig = eng::CameraRig::instance(); rig && _isChasing)
        rig->removeAllFollowTargets();
    _isChasing = false;
}

void ControlPanel::Grab(bool backArm) {
    (backArm ? BackArmGrabButtonPressed : FrontArmGrabButtonPressed) = true;
    setActive(backArm ? _backHandGrabButton : _frontHandGrabButton, false);
    setActive(backArm ? _backHandGrabCancelButton : _frontHandGrabCancelButton, true);
    if (!_grabMessageShown) setActive(_grabMessage, true);
}

void ControlPanel::CancelGrab(bool backArm) {
    (backArm ? BackArmGrabButtonPressed : FrontArmGrabButtonPressed) = false;
    setActive(backArm ? _backHandGrabCancelButton : _frontHandGrabCancelButton, false);
    setActive(backArm ? _backHandGrabButton : _frontHandGrabButton, true);
    setActive(_grabMessage, BackArmGrabButtonPressed || FrontArmGrabButtonPressed);
}

void ControlPanel::ShowDropButton(bool backArm) {
    _grabMessageShown = true;
    setActive(_grabMessage, false);
    if (backArm) {
        setActive(_backHandGrabCancelButton, false);
        setActive(_backHandDropButton, true);
    } else {
        HeldItem* front = heldBy(hand(false));
        setActive(_frontHandGrabCancelButton, false);
        setActive(_frontHandDropButton, front && front != heldBy(hand(true)));
    }
    setActive(_useButton, true);
}

void ControlPanel::DropHandheld(bool backArm) {
    Hand* back = hand(true);
    Hand* front = hand(false);
    if (heldBy(back) && heldBy(back) == heldBy(front)) {
        back->Drop();
        front->Drop();
        for (const auto* b : {&_backHandDropButton, &_frontHandDropButton}) setActive(*b, false);
        for (const auto* b : {&_backHandGrabButton, &_frontHandGrabButton}) setActive(*b, true);
    } else if (Hand* chosen = backArm ? back : front) {
        chosen->Drop();
        setActive(backArm ? _backHandDropButton : _frontHandDropButton, false);
        setActive(backArm ? _backHandGrabButton : _frontHandGrabButton, true);
    }
    setActive(_useButton, heldBy(back) || heldBy(front));
}

void ControlPanel::ThrowHandheld(bool backArm) {
    setActive(_interactWithScreenMessage, false);
    if (!_throwMessageShown) {
        setActive(_throwHandheldMessage, true);
        _throwMessageShown = true;
    }
    Stickman* s = StickmanUnderControl.get();
    if (!s) return;
    Arm* back = s->BackArm.get();
    Arm* front = s->FrontArm.get();
    if (!backArm) {
        if (front) front->HasStartedThrowing = true;
        return;
    }
    if (back) back->HasStartedThrowing = true;
    HeldItem* item = heldBy(hand(true));
    if (front && item && item == heldBy(hand(false))) front->HasStartedThrowing = true;
}

void ControlPanel::SwitchItemPanel() {
    bool shown = !ItemControlsShown();
    showItemControls(shown);
    SwitchControlPanel();
    labelUseButton(_useButton, shown);
    if (shown) {
        showThrowButtons();
        setActive(_throwHandheldMessage, false);
        setActive(_interactWithScreenMessage, !_interactMessageShown);
    } else {
        setActive(_interactWithScreenMessage, false);
        setActive(_throwHandheldMessage, false);
        SwitchButtons();
    }
}

void ControlPanel::SwitchControlPanel() {
    eng::ui::Group* group = CreatureControlsGroup.get();
    if (!group) return;
    bool items = ItemControlsShown();
    group->alpha = items ? 0 : 1;
    group->interactable = !items;
}

void ControlPanel::SwitchButtons() {
    BackArmGrabButtonPressed = FrontArmGrabButtonPressed = false;
    if (StickmanUnderControl) {
        Hand* back = hand(true);
        Hand* front = hand(false);
        HeldItem* backItem = heldBy(back);
        HeldItem* frontItem = heldBy(front);
        setActive(_backHandGrabButton, !backItem && !cutOff(back));
        setActive(_frontHandGrabButton, !frontItem && !cutOff(front));
        setActive(_backHandGrabCancelButton, false);
        setActive(_frontHandGrabCancelButton, false);
        setActive(_backHandDropButton, backItem && !cutOff(back));
        setActive(_frontHandDropButton, frontItem && frontItem != backItem && !cutOff(front));
        setActive(_useButton, (backItem && !cutOff(back)) || (frontItem && !cutOff(front)));
    }
    setActive(_grabMessage, false);
}

}  // namespace Quillmoor
