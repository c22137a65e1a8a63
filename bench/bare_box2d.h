#pragma once
// A bare Box2D copy of the engine's world, for benchmarks that set the game
// beside the physics alone: the same bodies, shapes, materials, masses,
// velocities, sleep states, bullet flags and hinges with their limits and
// motors, in the same order. The parts of one stickman pass through each
// other, as the engine's exemptions have it.
#include <box2d/box2d.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/physics/box2d/world_impl.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "ragdoll/stickman.h"

namespace bench {

// Box2D keeps bodies, fixtures and joints newest first: made in this order,
// copies keep their originals' places in those lists. The lists decide the
// order of the solver's islands, and with it how fast they are solved.
template <class T>
std::vector<T*> oldestFirst(std::vector<T*> newestFirst) {
    std::reverse(newestFirst.begin(), newestFirst.end());
    return newestFirst;
}

inline b2Body* cloneBody(b2World& into, const b2Body& from, int group) {
    b2BodyDef def;
    def.type = from.GetType();
    def.position = from.GetPosition();
    def.angle = from.GetAngle();
    def.linearVelocity = from.GetLinearVelocity();
    def.angularVelocity = from.GetAngularVelocity();
    def.linearDamping = from.GetLinearDamping();
    def.angularDamping = from.GetAngularDamping();
    def.gravityScale = from.GetGravityScale();
    def.fixedRotation = from.IsFixedRotation();
    def.awake = from.IsAwake();
    def.bullet = from.IsBullet();
    def.enabled = from.IsEnabled();
    b2Body* body = into.CreateBody(&def);
    std::vector<const b2Fixture*> fixtures;
    for (const b2Fixture* f = from.GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
    for (const b2Fixture* f : oldestFirst(fixtures)) {
        b2FixtureDef fd;
        fd.shape = f->GetShape();
        fd.density = f->GetDensity();
        fd.friction = f->GetFriction();
        fd.restitution = f->GetRestitution();
        fd.isSensor = f->IsSensor();
        fd.filter.groupIndex = static_cast<int16>(-group);
        body->CreateFixture(&fd);
    }
    b2MassData mass;
    from.GetMassData(&mass);
    body->SetMassData(&mass);
    body->SetAwake(from.IsAwake());
    return body;
}

// The bodies and hinges of the scene's world in a world of their own, copied
// as they are now; addNew copies those made since, so a copy can be grown
// alongside the game as it spawns things.
class BareCopy {
  public:
    explicit BareCopy(eng::Scene& scene)
        : engine_(eng::PhysicsWorld::of(scene).impl().world),
          world_(std::make_unique<b2World>(engine_.GetGravity())) {
        addNew();
    }
    b2World& world() { return *world_; }
    // The copy of one of the engine's bodies.
    b2Body* cloneOf(const b2Body& engineBody) const { return clones_.at(&engineBody); }

    void addNew() {
        std::vector<b2Body*> bodies;
        for (b2Body* b = engine_.GetBodyList(); b; b = b->GetNext())
            if (!clones_.count(b)) bodies.push_back(b);
        for (b2Body* b : oldestFirst(bodies)) clones_[b] = cloneBody(*world_, *b, groupOf(*b));
        std::vector<b2RevoluteJoint*> hinges;
        for (b2Joint* j = engine_.GetJointList(); j; j = j->GetNext())
            if (j->GetType() == e_revoluteJoint && !copiedJoints_.count(j))
                hinges.push_back(static_cast<b2RevoluteJoint*>(j));
        for (b2RevoluteJoint* h : oldestFirst(hinges)) {
            copiedJoints_.insert(h);
            copyHinge(*h);
        }
    }

  private:
    int groupOf(b2Body& b) {
        auto* owner = reinterpret_cast<eng::RigidBody*>(b.GetUserData().pointer);
        auto* stickman =
            owner ? owner->gameObject().getComponentInParent<Quillmoor::Stickman>() : nullptr;
        return stickman ? groups_.emplace(stickman, 1 + groups_.size()).first->second : 0;
    }
    void copyHinge(b2RevoluteJoint& r) {
        b2RevoluteJointDef d;
        d.bodyA = clones_.at(r.GetBodyA());
        d.bodyB = clones_.at(r.GetBodyB());
        d.localAnchorA = r.GetLocalAnchorA();
        d.localAnchorB = r.GetLocalAnchorB();
        d.referenceAngle = r.GetReferenceAngle();
        d.enableLimit = r.IsLimitEnabled();
        d.lowerAngle = r.GetLowerLimit();
        d.upperAngle = r.GetUpperLimit();
        d.enableMotor = r.IsMotorEnabled();
        d.motorSpeed = r.GetMotorSpeed();
        d.maxMotorTorque = r.GetMaxMotorTorque();
        d.collideConnected = r.GetCollideConnected();
        world_->CreateJoint(&d);
    }

    b2World& engine_;
    std::unique_ptr<b2World> world_;
    std::map<const b2Body*, b2Body*> clones_;
    std::set<const b2Joint*> copiedJoints_;
    std::map<const Quillmoor::Stickman*, int> groups_;
};

inline int awakeDynamicBodies(const b2World& world) {
    int awake = 0;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        awake += b->IsAwake() && b->GetType() == b2_dynamicBody;
    return awake;
}

inline int touchingContacts(b2World& world) {
    int touching = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching();
    return touching;
}

// The highest point of a dynamic body: how tall a pile stands.
inline float highestBody(b2World& world) {
    float top = -1e9f;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) top = std::max(top, b->GetPosition().y);
    return top;
}

}  // namespace bench
