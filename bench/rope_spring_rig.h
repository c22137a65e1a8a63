// 50 ropes and 20 springs between crates: ten columns of five crates, each
// crate hung by a rope from the one above (the top one from a fixed block),
// and springs across neighbouring columns; built into an engine scene or,
// with the same bodies and joints, into a bare Box2D world.
#pragma once
#include <box2d/box2d.h>

#include <vector>

#include "construction/ropes/rope_attacher.h"
#include "construction/ropes/rope_bridge.h"
#include "construction/springs/spring.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/scene.h"

namespace rope_rig {

using namespace eng;

constexpr int kColumns = 10;
constexpr int kRows = 5;  // a rope above each crate: 50 ropes
constexpr int kSprings = 20;
constexpr float kCrate = 0.5f;
constexpr float kCrateMass = 10;
constexpr float kRopeLength = 0.8f;
constexpr float kColumnGap = 1.5f;
constexpr float kTop = 6;

inline Vec2 blockAt(Vec2 origin, int column) {
    return origin + Vec2{(column - kColumns / 2) * kColumnGap, kTop};
}
// Each crate hangs a rope's length below the one above, a little to one
// side, so the columns swing.
inline Vec2 crateAt(Vec2 origin, int column, int row) {
    return blockAt(origin, column) + Vec2{0.3f * (row + 1), -kRopeLength * (row + 1)};
}
// Springs join crate `row` of a column to the same crate of the next column.
struct SpringEnds {
    int column, row;
};
inline SpringEnds springEnds(int i) {
    return {i % (kColumns - 1), 1 + (i / (kColumns - 1)) % (kRows - 1)};
}

// The rig with its blocks' row centred on `origin` + (0, kTop); without
// pictures the ropes' verlet chains are switched off, which shows what they
// cost.
inline void buildEngine(Scene& scene, Vec2 origin, bool pictures = true) {
    std::vector<std::vector<RigidBody*>> crates(kColumns);
    for (int c = 0; c < kColumns; ++c) {
        GameObject* block = scene.createObject("Block");
        block->transform().setPosition(blockAt(origin, c));
        auto* above = block->addComponent<RigidBody>();
        above->setBodyType(BodyType::Static);
        Collider* aboveCollider = block->addComponent<BoxCollider>();
        static_cast<BoxCollider*>(aboveCollider)->setSize({kCrate, kCrate});
        for (int r = 0; r < kRows; ++r) {
            GameObject* crate = scene.createObject("Crate");
            crate->transform().setPosition(crateAt(origin, c, r));
            auto* body = crate->addComponent<RigidBody>();
            auto* collider = crate->addComponent<BoxCollider>();
            collider->setSize({kCrate, kCrate});
            body->setMass(kCrateMass);
            GameObject* ropeObject = scene.createObject("Rope");
            ropeObject->addComponent<LineRenderer>();
            auto* rope = ropeObject->addComponent<Quillmoor::RopeAttacher>();
            rope->AttachTo(above, {0, 0, 0}, body, aboveCollider, collider, body->position());
            if (!pictures) ropeObject->getComponent<Quillmoor::RopeBridge>()->setEnabled(false);
            crates[c].push_back(body);
            above = body;
            aboveCollider = collider;
        }
    }
    for (int i = 0; i < kSprings; ++i) {
        SpringEnds e = springEnds(i);
        RigidBody* a = crates[e.column][e.row];
        RigidBody* b = crates[e.column + 1][e.row];
        a->gameObject().addComponent<Quillmoor::Spring>()->Build(a, {0, 0}, b, {0, 0}, false);
    }
}

inline b2Body* rawBox(b2World& world, Vec2 at, bool dynamic) {
    b2BodyDef def;
    def.type = dynamic ? b2_dynamicBody : b2_staticBody;
    def.position.Set(at.x, at.y);
    def.angularDamping = 0.05f;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(kCrate / 2, kCrate / 2);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = kCrateMass / (kCrate * kCrate);
    fd.friction = 0.4f;
    body->CreateFixture(&fd);
    return body;
}

inline b2DistanceJoint* rawDistance(b2World& world, b2Body* a, b2Body* b) {
    b2DistanceJointDef d;
    d.bodyA = a;
    d.bodyB = b;
    d.collideConnected = true;
    d.length = (b->GetPosition() - a->GetPosition()).Length();
    return static_cast<b2DistanceJoint*>(world.CreateJoint(&d));
}

inline void buildRaw(b2World& world, Vec2 origin) {
    std::vector<std::vector<b2Body*>> crates(kColumns);
    for (int c = 0; c < kColumns; ++c) {
        b2Body* above = rawBox(world, blockAt(origin, c), false);
        for (int r = 0; r < kRows; ++r) {
            b2Body* body = rawBox(world, crateAt(origin, c, r), true);
            b2DistanceJoint* rope = rawDistance(world, above, body);
            rope->SetMinLength(0);
            rope->SetMaxLength(rope->GetLength());
            crates[c].push_back(body);
            above = body;
        }
    }
    for (int i = 0; i < kSprings; ++i) {
        SpringEnds e = springEnds(i);
        b2Body* a = crates[e.column][e.row];
        b2Body* b = crates[e.column + 1][e.row];
        b2DistanceJoint* spring = rawDistance(world, a, b);
        spring->SetMinLength(0);
        spring->SetMaxLength(b2_maxFloat);
        float stiffness, damping;
        b2LinearStiffness(stiffness, damping, 1, 0, a, b);
        spring->SetStiffness(stiffness);
        spring->SetDamping(damping);
    }
}

}  // namespace rope_rig
