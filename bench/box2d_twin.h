#pragma once
// A bare Box2D world cloned from an engine scene's: the same bodies, shapes,
// masses, hinges and sleep states, for measuring the engine against Box2D alone.
#include <box2d/box2d.h>

#include <map>
#include <memory>

#include "engine/physics/box2d/world_impl.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "ragdoll/stickman.h"

namespace bench {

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
    def.awake = from.IsAwake();
    def.bullet = from.IsBullet();
    b2Body* body = into.CreateBody(&def);
    for (const b2Fixture* f = from.GetFixtureList(); f; f = f->GetNext()) {
        b2FixtureDef fd;
        fd.shape = f->GetShape();
        fd.density = f->GetDensity();
        fd.friction = f->GetFriction();
        fd.restitution = f->GetRestitution();
        fd.isSensor = f->IsSensor();
        // One stickman's parts never meet, as the engine's exemptions have it.
        fd.filter.groupIndex = static_cast<int16>(-group);
        body->CreateFixture(&fd);
    }
    b2MassData mass;
    from.GetMassData(&mass);
    body->SetMassData(&mass);
    body->SetAwake(from.IsAwake());
    return body;
}

inline std::unique_ptr<b2World> twinWorld(eng::Scene& scene) {
    b2World& engine = eng::PhysicsWorld::of(scene).impl().world;
    auto world = std::make_unique<b2World>(engine.GetGravity());
    std::map<const b2Body*, b2Body*> clones;
    std::map<const Quillmoor::Stickman*, int> groups;
    for (b2Body* b = engine.GetBodyList(); b; b = b->GetNext()) {
        auto* owner = reinterpret_cast<eng::RigidBody*>(b->GetUserData().pointer);
        auto* stickman =
            owner ? owner->gameObject().getComponentInParent<Quillmoor::Stickman>() : nullptr;
        int group = 0;
        if (stickman) group = groups.emplace(stickman, 1 + groups.size()).first->second;
        clones[b] = cloneBody(*world, *b, group);
    }
    for (b2Joint* j = engine.GetJointList(); j; j = j->GetNext()) {
        if (j->GetType() != e_revoluteJoint) continue;
        auto* r = static_cast<b2RevoluteJoint*>(j);
        b2RevoluteJointDef d;
        d.bodyA = clones[r->GetBodyA()];
        d.bodyB = clones[r->GetBodyB()];
        d.localAnchorA = r->GetLocalAnchorA();
        d.localAnchorB = r->GetLocalAnchorB();
        d.referenceAngle = r->GetReferenceAngle();
        d.enableLimit = r->IsLimitEnabled();
        d.lowerAngle = r->GetLowerLimit();
        d.upperAngle = r->GetUpperLimit();
        d.collideConnected = r->GetCollideConnected();
        world->CreateJoint(&d);
    }
    return world;
}

}  // namespace bench
