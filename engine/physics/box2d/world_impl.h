#pragma once
// The state behind PhysicsWorld; included by physics sources only.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/physics/box2d/contact_buffer.h"
#include "engine/physics/box2d/continuous_gate.h"
#include "engine/physics/box2d/proxy_trees.h"
#include "engine/physics/box2d/vertical_ray_index.h"
#include "engine/physics/physics_world.h"

namespace eng {
class RigidBody;
class Collider;
class Joint;
}  // namespace eng

namespace eng::detail {

struct WorldImpl final : b2ContactFilter, b2ContactListener, b2DestructionListener {
    WorldImpl(PhysicsWorld& owner, Scene& scene);
    ~WorldImpl() override;

    // Brings the simulation up to date with the scene: structure, moved
    // transforms, rebuilt shapes and joints. Cheap when nothing changed.
    void prepare();
    // Leaves the step's poses unwritten when nobody can look before the
    // frame's interpolated write, which then goes in their place.
    void step(float dt);
    // What a step left unwritten, written as it would have been at once.
    void writePendingPoses();
    void interpolate(float alpha);

    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void markDirty(Collider& collider);
    void addJoint(Joint& joint);
    void removeJoint(Joint& joint);
    void markDirty(Joint& joint);
    void setBreakable(Joint& joint, bool breakable);
    // The joint's Box2D joint or limits changed: its break check follows.
    void refreshBreakCheck(const Joint& joint);
    void addMover(RigidBody& body);
    void markMassDirty(RigidBody& body) {
        massDirty.push_back(&body);
        structureDirty = true;
    }
    // Colliders under `object` may belong to another body now.
    void subtreeChanged(GameObject& object);
    void refilter(Collider& collider);
    void refilterAll();

    bool layersCollide(int a, int b) const { return (layerMasks[a & 31] >> (b & 31)) & 1u; }
    bool pairIgnored(const Collider& a, const Collider& b) const;
    void setPairIgnored(Collider& a, Collider& b, bool ignore);
    static std::uint64_t pairKey(const Collider& a, const Collider& b);
    bool acceptsForQuery(const b2Fixture* fixture, unsigned layerMask) const;
    std::uint32_t nextQueryStamp() { return ++queryStamp; }
    static std::uint32_t& stampOf(Collider& c);
    static const std::vector<b2Fixture*>& fixturesOf(const Collider& c);
    static const b2Body* b2BodyOf(const RigidBody& b);

    // b2ContactFilter
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    // b2ContactListener: contacts to the buffer, solved islands to the gate.
    void BeginContact(b2Contact* contact) override {
        contacts.BeginContact(contact);
        touchingChanged(*contact, true);
    }
    void EndContact(b2Contact* contact) override {
        contacts.EndContact(contact);
        touchingChanged(*contact, false);
    }
    void PostSolve(b2Contact* contact, const b2ContactImpulse*) override { gate.solved(*contact); }
    // b2DestructionListener
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}

    PhysicsWorld& owner;
    Scene& scene;
    b2World world;
    b2Body* ground = nullptr;
    ContactBuffer contacts;
    ContinuousGate gate;
    int velocityIterations = 8;
    int positionIterations = 3;
    float lastDt = 0.02f;

    std::vector<RigidBody*> bodies;      // parents before children once sorted
    std::vector<RigidBody*> writeOrder;  // the same, a hierarchy at a time
    std::vector<Collider*> colliders;
    std::vector<Collider*> dirtyColliders;
    std::vector<Joint*> joints;
    std::vector<Joint*> dirtyJoints;    // want to be (re)built
    std::vector<Joint*> waitingJoints;  // could not be built: a body is missing
    // What the step's break check reads of a breakable joint, one to each in
    // `breakable` and in its order: the check reads these and the Box2D joints,
    // not the components, which lie in lines of their own.
    struct BreakCheck {
        b2Joint* joint;  // the component's, null while it is out of the simulation
        float force, torque;
    };
    std::vector<Joint*> breakable;
    std::vector<BreakCheck> breakChecks;
    std::vector<std::uint8_t> hingeChecks;  // the Box2D joint is a b2RevoluteJoint
    std::vector<RigidBody*> movers;
    std::vector<RigidBody*> massDirty;
    int interpolatedCount = 0;
    bool orderDirty = false;
    std::uint64_t preparedVersion = ~0ull;
    bool structureDirty = true;
    bool layersToPoll = true;
    std::uint64_t layersPolledAt = ~0ull;  // LayerNumber::changes() then
    bool posesPending = false;             // stepped, not yet written

    std::array<std::uint32_t, 32> layerMasks;
    std::unordered_set<std::uint64_t> ignoredPairs;
    std::uint32_t queryStamp = 0;
    ProxyTrees proxyTrees;
    VerticalRayIndex verticalRays;
    bool stepping = false;

  private:
    static void touchingChanged(b2Contact& contact, bool began);
    template <class T>
    static void eraseAt(std::vector<T*>& list, int& index);
    void sortBodies();
    void groupWrites();
    void syncBodies();
    void pollColliders();
    void pollLayers();
    void rebuildColliders();
    void rebuildJoints();
    void checkBreaks();
};

}  // namespace eng::detail
