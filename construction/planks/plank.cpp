#include "construction/planks/plank.h"

#include <cmath>

#include "core/audio/audio.h"
#include "core/services/ignore_collision_between_children.h"
#include "engine/audio/audio_fields.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_limits.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/util/clock.h"
#include "items/glass/glass.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(Plank, eng::ExecutionOrder::Default, f("Unbreakable", &Plank::Unbreakable);
                  f("IsGlass", &Plank::IsGlass); f("GlassBreakSounds", &Plank::GlassBreakSounds);
                  f("ShardBreakSounds", &Plank::ShardBreakSounds);
                  f("ForceToBreakJoint", &Plank::ForceToBreakJoint);
                  f("JointBreakSound", &Plank::JointBreakSound); f("From", &Plank::From);
                  f("To", &Plank::To); f("_rigidBody", &Plank::_rigidBody);
                  f("_collisionCollider", &Plank::_collisionCollider);
                  f("_triggerCollider", &Plank::_triggerCollider);
                  f("Timestamp", &Plank::Timestamp));

namespace {

constexpr float kSamePoint = 0.00001f;

std::vector<eng::BoxCollider*> childBoxColliders(eng::GameObject& element) {
    std::vector<eng::BoxCollider*> out;
    for (eng::Transform* child : element.transform().children())
        for (eng::BoxCollider* box : child->gameObject().getComponents<eng::BoxCollider>())
            out.push_back(box);
    return out;
}

double utcMilliseconds() {
    const std::int64_t sinceEpoch = eng::Clock::utcTicks() - eng::Clock::kUnixEpochTicks;
    return double(sinceEpoch) / double(eng::Clock::kTicksPerSecond / 1000);
}

}  // namespace

void Plank::onCreated() {
    _rigidBody = getComponent<eng::RigidBody>();
    auto boxes = childBoxColliders(gameObject());
    if (boxes.size() > 0) _collisionCollider = boxes[0];
    if (boxes.size() > 1) _triggerCollider = boxes[1];
}

void Plank::SetLength(float length) {
    auto* sprite = gameObject().getComponentInChildren<eng::SpriteRenderer>(true);
    eng::Vec2 size{length, sprite ? sprite->size.y : 0.2f};
    if (sprite) sprite->size = size;
    for (eng::BoxCollider* box : childBoxColliders(gameObject())) {
        box->setSize(size);
        box->setOffset({length / 2, 0});
    }
}

void Plank::Build(eng::Vec2 from, eng::Vec2 to) {
    // A point that is no point makes an element of no length where it stands.
    if (!eng::PhysicsLimits::finite(from)) from = transform().position().xy();
    if (!eng::PhysicsLimits::finite(to)) to = from;
    const eng::Transform& t = transform();
    From = t.inverseTransformPoint(from);
    To = t.inverseTransformPoint(to);
    SetLength((to - from).magnitude());
    weldAlongLine(from, to);
    if (auto* trigger = _triggerCollider.get()) trigger->setEnabled(false);
    if (auto* body = _rigidBody.get()) body->setBodyType(eng::BodyType::Dynamic);
    if (auto* solid = _collisionCollider.get()) solid->setEnabled(true);
    Timestamp = utcMilliseconds();
    if (IsGlass && !getComponent<Glass>()) {
        auto* glass = gameObject().addComponent<Glass>();
        glass->BreakSounds = GlassBreakSounds;
        glass->ShardBreakSounds = ShardBreakSounds;
    }
}

void Plank::weldAlongLine(eng::Vec2 from, eng::Vec2 to) {
    const eng::Vec2 along = to - from;
    const float length = along.magnitude();
    if (length < kSamePoint) return;  // a point crosses nothing
    const eng::Vec2 direction = along / length;
    const eng::BoxCollider* solid = _collisionCollider.get();
    const float distance = solid ? solid->size().x : length;
    const int water = eng::Layers::index("Water Collide");
    for (const eng::RaycastHit& hit : eng::Physics::raycastAll(from, direction, distance)) {
        eng::Collider* collider = hit.collider.get();
        if (!collider || collider->gameObject().layer == water || collider->isTrigger()) continue;
        eng::RigidBody* body = collider->attachedRigidBody();
        if (!body || body == _rigidBody.get()) continue;
        if (collider->gameObject().tag == kTag) joinGroupOf(body->gameObject());
        weldTo(*body);
    }
}

// The crossed element's group becomes this one's, made on the first crossing.
void Plank::joinGroupOf(eng::GameObject& other) {
    eng::Transform* group = other.transform().parent();
    if (!group) {
        group = &scene().createObject(kGroupName)->transform();
        other.transform().setParent(group);
    }
    transform().setParent(group);
    auto* ignore = group->gameObject().getComponent<IgnoreCollisionBetweenChildren>();
    if (!ignore) ignore = group->gameObject().addComponent<IgnoreCollisionBetweenChildren>();
    ignore->IgnoreAllChildrenBetweenEachOther();
}

// Anchored at the element's origin, the connected anchor fixed at the same
// world point now, so the weld holds the two as they are.
void Plank::weldTo(eng::RigidBody& body) {
    auto* weld = gameObject().addComponent<eng::FixedJoint>();
    weld->setConnectedBody(&body);
    weld->setBreakForce(Unbreakable ? eng::kInfinity : ForceToBreakJoint);
    weld->setAutoConfigureConnectedAnchor(false);
    weld->setConnectedAnchor(body.transform().inverseTransformPoint(transform().position().xy()));
}

void Plank::onJointBreak(eng::Joint&) {
    startRoutine(regroupAfterBreak());
}

eng::Routine Plank::regroupAfterBreak() {
    if (Audio::Instance)
        Audio::Instance->MakeSound(JointBreakSound, transform().position().xy(), nullptr, 1,
                                   AudioSourcePriority::Collision, false, 0, 1);
    co_await eng::NextFrame();
    if (transform().parent() && !hasWeldsLeft()) leaveGroup();
}

// Only this element's own welds count, not those others made towards it.
bool Plank::hasWeldsLeft() const {
    for (eng::FixedJoint* weld : gameObject().getComponentsInChildren<eng::FixedJoint>(true))
        if (!weld->broken()) return true;
    return false;
}

void Plank::leaveGroup() {
    eng::Transform* group = transform().parent();
    eng::GameObject& groupObject = group->gameObject();
    auto* ignore = groupObject.getComponent<IgnoreCollisionBetweenChildren>();
    if (group->childCount() > 2) {
        if (ignore) ignore->UnIgnoreCollisionWith(gameObject());
        transform().setParent(nullptr);
        return;
    }
    if (ignore) ignore->UnIgnoreAllChildrenBetweenEachOther();
    while (group->childCount() > 0) group->child(group->childCount() - 1)->setParent(nullptr);
    scene().destroy(&groupObject);
}

}  // namespace Quillmoor
