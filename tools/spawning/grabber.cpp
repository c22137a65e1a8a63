#include "tools/spawning/grabber.h"

#include <algorithm>

#include "core/camera/camera.h"
#include "core/history/user_action.h"
#include "core/input/busy_flags.h"
#include "core/input/input.h"
#include "core/settings/settings.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/target_joint.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/window/input.h"
#include "ragdoll/grabber_view.h"
#include "tools/spawning/character_grab.h"
#include "tools/toolbar/main_panel.h"

namespace Quillmoor {
namespace {

constexpr int kSavedModes = 20;
constexpr float kMaxForce = 1'000'000;

bool isTouchPlatform() {
    return eng::InputState::instance().touchPlatform();
}

}  // namespace

QM_COMPONENT_TYPE(Grabber, eng::ExecutionOrder::Grabbing,
                  f.property<eng::Ref<eng::GameObject>>("GrabbedObject", &Grabber::grabbedObjectRef,
                                                        nullptr);
                  f.property<bool>("HasGrabbedSomething", &Grabber::hasGrabbedSomething, nullptr);
                  f("_frequency", &Grabber::_frequency);
                  f("_targetJoints", &Grabber::_targetJoints);
                  f("_zeroTimeScaleDragOffset", &Grabber::_zeroTimeScaleDragOffset));

void Grabber::onCreated() {
    _targetJoints.assign(kFingers, nullptr);
    _collisionDetectionModes.assign(kSavedModes, eng::CollisionDetection::Discrete);
    HasGrabbedSomething = false;
    GrabberView::GrabbedObject = [] { return GrabbedObject.get(); };
    GrabberView::HoldsSomething = [] { return HasGrabbedSomething; };
}

void Grabber::onUpdate() {
    if (mustReleaseEverything()) {
        releaseEverything();
        return;
    }
    if (isTouchPlatform()) {
        grabWithTouches();
    } else {
        // A joint whose button is no longer down lets go too, so a click
        // quicker than a frame does not leave the body held.
        bool up = Input::Up || !Input::Hold;
        Grab(0, _targetJoints[0], Input::WorldPosition().xy(), Input::Down, Input::Hold, up);
    }
    HasGrabbedSomething = std::any_of(_targetJoints.begin(), _targetJoints.end(),
                                      [](const auto& joint) { return bool(joint); });
}

bool Grabber::mustReleaseEverything() const {
    if (!MainPanel::GrabToolSelected || BusyFlags::Any(BusyFlags::ReleasesGrabs)) return true;
    return isTouchPlatform() && eng::InputState::instance().touches().empty();
}

// The stickmen held here are let go too, or they would stay marked as held.
void Grabber::releaseEverything() {
    HasGrabbedSomething = false;
    for (auto& slot : _targetJoints) {
        eng::TargetJoint* joint = slot.get();
        if (!joint) continue;
        CharacterGrab::ClearGrabbed(&joint->gameObject());
        scene().destroy(joint);
        slot.reset();
    }
    if (BusyFlags::Any(BusyFlags::FreesStickmen)) CharacterGrab::ClearEveryone();
}

void Grabber::grabWithTouches() {
    eng::Camera* view = Camera::ViewCamera();
    for (const eng::Touch& touch : eng::InputState::instance().touches()) {
        if (touch.fingerId < 0 || touch.fingerId >= kFingers) continue;
        eng::Vec2 at =
            view ? view->screenToWorldPoint(eng::Vec3{touch.position, 0}).xy() : eng::Vec2{};
        const eng::TouchPhase phase = touch.phase;
        bool down = phase == eng::TouchPhase::Began;
        bool hold = phase == eng::TouchPhase::Moved || phase == eng::TouchPhase::Stationary;
        bool up = phase == eng::TouchPhase::Ended || phase == eng::TouchPhase::Canceled;
        Grab(touch.fingerId, _targetJoints[touch.fingerId], at, down, hold, up);
    }
}

void Grabber::Grab(int fingerId, eng::Ref<eng::TargetJoint>& targetJoint, eng::Vec2 position,
                   bool down, bool hold, bool up) {
    if (eng::TargetJoint* joint = targetJoint.get()) {
        if (hold) this->hold(*joint, position);
        if (up) release(fingerId, targetJoint);
        return;
    }
    if (!down || BusyFlags::Any(BusyFlags::BlocksGrabs)) return;
    startGrab(fingerId, targetJoint, position);
}

// With time stopped no step moves the body, so it is carried by hand.
void Grabber::hold(eng::TargetJoint& joint, eng::Vec2 position) {
    joint.setTarget(position);
    if (eng::Time::timeScale() == 0)
        joint.transform().root()->setPosition(eng::Vec3{position - _zeroTimeScaleDragOffset, 0});
}

void Grabber::release(int fingerId, eng::Ref<eng::TargetJoint>& targetJoint) {
    eng::TargetJoint* joint = targetJoint.get();
    if (Settings::BetterGrab.on())
        if (eng::RigidBody* body = joint->attachedRigidBody())
            body->setCollisionDetection(_collisionDetectionModes[fingerId]);
    CharacterGrab::ClearGrabbed(GrabbedObject.get());
    scene().destroy(joint);
    targetJoint.reset();
    GrabbedObject.reset();
    UserAction::Finished();
}

void Grabber::startGrab(int fingerId, eng::Ref<eng::TargetJoint>& targetJoint, eng::Vec2 position) {
    eng::Collider* collider = Input::GetClosestCollider(position, kPickRadius);
    eng::RigidBody* body = collider ? collider->attachedRigidBody() : nullptr;
    if (!body) return;
    eng::GameObject& grabbed = body->gameObject();
    GrabbedObject = &grabbed;
    auto* joint = grabbed.addComponent<eng::TargetJoint>();
    // The pointer's, not the room's: a saved room must not pin the body here.
    joint->leaveOutOfSnapshots();
    joint->setAutoConfigureTarget(false);
    joint->setAnchor(grabbed.transform().inverseTransformPoint(collider->closestPoint(position)));
    joint->setFrequency(_frequency);
    joint->setMaxForce(kMaxForce);
    joint->setDampingRatio(1);
    joint->setTarget(position);
    targetJoint = joint;
    if (Settings::BetterGrab.on()) {
        eng::CollisionDetection mode = body->collisionDetection();
        _collisionDetectionModes[fingerId] = mode;
        if (mode == eng::CollisionDetection::Discrete)
            body->setCollisionDetection(eng::CollisionDetection::Continuous);
    }
    CharacterGrab::MarkGrabbed(grabbed, joint->gameObject());
    if (eng::Time::timeScale() == 0)
        _zeroTimeScaleDragOffset = position - grabbed.transform().root()->position().xy();
}

}  // namespace Quillmoor
