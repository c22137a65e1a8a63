#include "construction/ropes/rope_attacher.h"

#include <cmath>

#include "construction/ropes/data_holder.h"
#include "construction/ropes/rope_bridge.h"
#include "core/audio/audio.h"
#include "core/input/input.h"
#include "core/services/time_stamper.h"
#include "core/settings/settings.h"
#include "engine/audio/audio_fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/distance_joint.h"
#include "engine/physics/physics_limits.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/spring_joint.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(RopeAttacher, eng::ExecutionOrder::Default,
                  f("RopeDetachSound", &RopeAttacher::RopeDetachSound);
                  f("Joint", &RopeAttacher::Joint); f("BreakForce", &RopeAttacher::BreakForce);
                  f("RubberRopeInitialDistance", &RopeAttacher::RubberRopeInitialDistance);
                  f("Rubber", &RopeAttacher::Rubber); f("Unbreakable", &RopeAttacher::Unbreakable);
                  f("AttachedToBalloon", &RopeAttacher::AttachedToBalloon);
                  f("_ropeBridge", &RopeAttacher::_ropeBridge);
                  f("_jointSet", &RopeAttacher::_jointSet));

namespace {

constexpr float kRubberFrequency = 2;
constexpr float kBlueprintPickRadius = 0.25f;

}  // namespace

void RopeAttacher::onCreated() {
    BreakForce = Settings::Limit(Settings::RopeToughness, 100000);
}

void RopeAttacher::Attach(eng::RigidBody* startRigidBody, eng::Vec3 startOffset,
                          eng::RigidBody* endRigidBody, eng::Collider* startCollider,
                          eng::Collider* endCollider) {
    AttachTo(startRigidBody, startOffset, endRigidBody, startCollider, endCollider,
             Input::WorldPosition().xy());
}

void RopeAttacher::AttachTo(eng::RigidBody* startRigidBody, eng::Vec3 startOffset,
                            eng::RigidBody* endRigidBody, eng::Collider* startCollider,
                            eng::Collider* endCollider, eng::Vec2 endPoint) {
    if (!startRigidBody || !endRigidBody || !startCollider || !endCollider) return;
    if (startCollider->attachedRigidBody() != startRigidBody ||
        endCollider->attachedRigidBody() != endRigidBody)
        return;
    eng::Vec2 startPoint = startRigidBody->transform().transformPoint(startOffset.xy());
    join(*startCollider, startPoint, *endCollider, endPoint, eng::distance(startPoint, endPoint));
}

void RopeAttacher::Attach(eng::Vec2 from, eng::Vec2 to, float distance) {
    eng::Collider* first = Input::GetClosestCollider(from, kBlueprintPickRadius);
    eng::Collider* second = Input::GetClosestCollider(to, kBlueprintPickRadius);
    if (!first || !second) return;
    join(*first, from, *second, to, distance);
}

// Makes the joint between the colliders' bodies; false, with nothing made,
// for a rope from a body to itself or from points that are nowhere.
bool RopeAttacher::join(eng::Collider& startCollider, eng::Vec2 startPoint,
                        eng::Collider& endCollider, eng::Vec2 endPoint, float distance) {
    eng::RigidBody* startBody = startCollider.attachedRigidBody();
    eng::RigidBody* endBody = endCollider.attachedRigidBody();
    if (_jointSet || !startBody || !endBody || startBody == endBody) return false;
    if (!eng::PhysicsLimits::finite(startPoint) || !eng::PhysicsLimits::finite(endPoint) ||
        !std::isfinite(distance) || distance < 0)
        return false;

    eng::GameObject& owner = startBody->gameObject();
    eng::AnchoredJoint* joint = nullptr;
    eng::SpringJoint* spring = nullptr;
    eng::DistanceJoint* rope = nullptr;
    if (Rubber)
        joint = spring = owner.addComponent<eng::SpringJoint>();
    else
        joint = rope = owner.addComponent<eng::DistanceJoint>();
    joint->setAutoConfigureConnectedAnchor(false);
    if (spring) spring->setAutoConfigureDistance(false);
    if (rope) rope->setAutoConfigureDistance(false);
    joint->setEnableCollision(true);
    joint->setConnectedBody(endBody);
    joint->setAnchor(
        startBody->transform().inverseTransformPoint(startCollider.closestPoint(startPoint)));
    joint->setConnectedAnchor(
        endBody->transform().inverseTransformPoint(endCollider.closestPoint(endPoint)));

    if (spring) {
        spring->setDistance(distance);
        spring->setFrequency(kRubberFrequency);
        if (RubberRopeInitialDistance == 0) {
            RubberRopeInitialDistance = spring->distance();
            owner.addComponent<DataHolder>()->Number = RubberRopeInitialDistance;
        }
    } else {
        rope->setDistance(distance);
        rope->setMaxDistanceOnly(true);
    }
    joint->setBreakForce(Unbreakable ? eng::kInfinity : BreakForce);
    owner.addComponent<TimeStamper>();
    Joint = joint;
    _ropeBridge = gameObject().addComponent<RopeBridge>();
    _jointSet = true;
    followAnchors();
    return true;
}

eng::Vec2 RopeAttacher::worldStart() const {
    eng::AnchoredJoint* joint = Joint.get();
    return joint ? joint->transform().transformPoint(joint->anchor()) : eng::Vec2{};
}

eng::Vec2 RopeAttacher::worldEnd() const {
    eng::AnchoredJoint* joint = Joint.get();
    eng::RigidBody* connected = joint ? joint->connectedBody().get() : nullptr;
    return connected ? connected->transform().transformPoint(joint->connectedAnchor())
                     : eng::Vec2{};
}

bool RopeAttacher::mustGo() const {
    if (!_jointSet) return false;
    eng::AnchoredJoint* joint = Joint.get();
    if (!joint) return true;
    if (!_ropeBridge) return false;
    eng::RigidBody* connected = joint->connectedBody().get();
    return !joint->attachedRigidBody() || !connected ||
           !connected->gameObject().activeInHierarchy();
}

void RopeAttacher::followAnchors() {
    RopeBridge* bridge = _ropeBridge.get();
    if (!bridge || !Joint) return;
    bridge->StartPoint = worldStart();
    bridge->EndPoint = worldEnd();
    float span = eng::distance(bridge->StartPoint, bridge->EndPoint);
    if (!bridge->lengthSet) {
        bridge->lengthSet = true;
        bridge->singleSegmentLength = span / 10;
    }
    // SpringJoint is final, so its type names it exactly, without the
    // general cast every rope would pay each frame.
    eng::AnchoredJoint* joint = Joint.get();
    if (&joint->type() == &eng::SpringJoint::staticType()) {
        auto* spring = static_cast<eng::SpringJoint*>(joint);
        if (spring->frequency() != kRubberFrequency) spring->setFrequency(kRubberFrequency);
        // Pulls once stretched past its made length, never pushes.
        spring->setDistance(std::min(RubberRopeInitialDistance, span));
    }
}

void RopeAttacher::onUpdate() {
    if (mustGo()) {
        Remove();
        return;
    }
    followAnchors();
}

void RopeAttacher::Remove() {
    if (gameObject().destroyRequested()) return;
    if (Audio::Instance)
        Audio::Instance->MakeSound(RopeDetachSound, transform().position().xy(), nullptr, 1,
                                   AudioSourcePriority::Collision, false, 0, 1);
    if (eng::AnchoredJoint* joint = Joint.get()) scene().destroy(joint);
    Joint.reset();
    scene().destroy(&gameObject());
}

}  // namespace Quillmoor
