#include "engine/physics/box2d/world_impl.h"

#include <algorithm>
#include <unordered_map>

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/util/prefetch.h"

namespace eng::detail {

WorldImpl::WorldImpl(PhysicsWorld& o, Scene& s) : owner(o), scene(s), world(b2Vec2(0, -10)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetDestructionListener(this);
    b2BodyDef def;
    ground = world.CreateBody(&def);
    layerMasks.fill(0xFFFFFFFFu);
}

WorldImpl::~WorldImpl() = default;

// --- registration --------------------------------------------------------------

std::uint32_t& WorldImpl::stampOf(Collider& c) {
    return c.queryStamp_;
}
const std::vector<b2Fixture*>& WorldImpl::fixturesOf(const Collider& c) {
    return c.fixtures_;
}

template <class T>
void WorldImpl::eraseAt(std::vector<T*>& list, int& index) {
    if (index < 0) return;
    T* last = list.back();
    list[index] = last;
    last->index_ = index;
    list.pop_back();
    index = -1;
}

void WorldImpl::addBody(RigidBody& b) {
    b.index_ = static_cast<int>(bodies.size());
    bodies.push_back(&b);
    orderDirty = true;
    if (b.interpolation_ == Interpolation::Interpolate) ++interpolatedCount;
    subtreeChanged(b.gameObject());
    // Joints waiting for a body may be able to join now.
    for (Joint* j : waitingJoints) {
        j->waiting_ = false;
        markDirty(*j);
    }
    waitingJoints.clear();
}

void WorldImpl::removeBody(RigidBody& b) {
    writePendingPoses();  // its step's pose too goes where it would have
    eraseAt(bodies, b.index_);
    orderDirty = true;
    structureDirty = true;
    if (b.interpolation_ == Interpolation::Interpolate) --interpolatedCount;
    std::erase(movers, &b);
    std::erase(massDirty, &b);
    b.inMovers_ = false;
}

void WorldImpl::addCollider(Collider& c) {
    c.index_ = static_cast<int>(colliders.size());
    colliders.push_back(&c);
    markDirty(c);
}

void WorldImpl::removeCollider(Collider& c) {
    eraseAt(colliders, c.index_);
    if (c.dirty_) {
        std::erase(dirtyColliders, &c);
        c.dirty_ = false;
    }
}

void WorldImpl::markDirty(Collider& c) {
    structureDirty = true;
    if (c.dirty_) return;
    c.dirty_ = true;
    dirtyColliders.push_back(&c);
}

void WorldImpl::addJoint(Joint& j) {
    j.index_ = static_cast<int>(joints.size());
    joints.push_back(&j);
    markDirty(j);
    setBreakable(j, j.breakForce_ < kInfinity || j.breakTorque_ < kInfinity);
}

void WorldImpl::removeJoint(Joint& j) {
    eraseAt(joints, j.index_);
    if (j.waiting_) {
        std::erase(waitingJoints, &j);
        j.waiting_ = false;
    }
    setBreakable(j, false);
    if (j.dirty_) {
        std::erase(dirtyJoints, &j);
        j.dirty_ = false;
    }
}

void WorldImpl::markDirty(Joint& j) {
    structureDirty = true;
    if (j.dirty_ || j.index_ < 0) return;
    if (j.waiting_) {
        std::erase(waitingJoints, &j);
        j.waiting_ = false;
    }
    j.dirty_ = true;
    dirtyJoints.push_back(&j);
}

void WorldImpl::setBreakable(Joint& j, bool on) {
    if (on && j.breakableIndex_ < 0 && j.index_ >= 0) {
        j.breakableIndex_ = static_cast<int>(breakable.size());
        breakable.push_back(&j);
        breakChecks.emplace_back();
        hingeChecks.push_back(0);
    } else if (!on && j.breakableIndex_ >= 0) {
        int at = j.breakableIndex_;
        Joint* last = breakable.back();
        breakable[at] = last;
        breakChecks[at] = breakChecks.back();
        hingeChecks[at] = hingeChecks.back();
        last->breakableIndex_ = at;
        breakable.pop_back();
        breakChecks.pop_back();
        hingeChecks.pop_back();
        j.breakableIndex_ = -1;
    }
    refreshBreakCheck(j);
}

void WorldImpl::refreshBreakCheck(const Joint& j) {
    if (j.breakableIndex_ < 0) return;
    breakChecks[j.breakableIndex_] = {j.joint_, j.breakForce_, j.breakTorque_};
    hingeChecks[j.breakableIndex_] = j.joint_ && j.joint_->GetType() == e_revoluteJoint;
}

void WorldImpl::addMover(RigidBody& b) {
    if (b.inMovers_) return;
    b.inMovers_ = true;
    movers.push_back(&b);
}

// Objects come and go under new parents all the time (every sound is one):
// only a subtree with bodies or colliders in it changes the simulation.
void WorldImpl::subtreeChanged(GameObject& object) {
    if (object.getComponentInChildren<RigidBody>()) {
        orderDirty = true;
        structureDirty = true;
    }
    for (Collider* c : object.getComponentsInChildren<Collider>())
        if (c->index_ >= 0) markDirty(*c);
}

// --- filtering -------------------------------------------------------------------

std::uint64_t WorldImpl::pairKey(const Collider& a, const Collider& b) {
    std::uint64_t x = a.slot(), y = b.slot();
    return x < y ? (x << 32) | y : (y << 32) | x;
}

bool WorldImpl::pairIgnored(const Collider& a, const Collider& b) const {
    return a.ignoreCount_ > 0 && b.ignoreCount_ > 0 && ignoredPairs.count(pairKey(a, b)) != 0;
}

void WorldImpl::setPairIgnored(Collider& a, Collider& b, bool ignore) {
    auto key = pairKey(a, b);
    if (ignore) {
        if (!ignoredPairs.insert(key).second) return;
        ++a.ignoreCount_;
        ++b.ignoreCount_;
        a.ignoring_.push_back(&b);
        b.ignoring_.push_back(&a);
    } else {
        if (ignoredPairs.erase(key) == 0) return;
        --a.ignoreCount_;
        --b.ignoreCount_;
        std::erase(a.ignoring_, Ref<Collider>(&b));
        std::erase(b.ignoring_, Ref<Collider>(&a));
    }
    // Existing contacts are judged again, and new ones looked for.
    refilter(a);
    refilter(b);
}

bool WorldImpl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    auto* a = reinterpret_cast<Collider*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider*>(fb->GetUserData().pointer);
    return layersCollide(a->layer_, b->layer_) && !pairIgnored(*a, *b);
}

void WorldImpl::refilter(Collider& c) {
    for (b2Fixture* f : c.fixtures_) f->Refilter();
}

void WorldImpl::refilterAll() {
    for (Collider* c : colliders) refilter(*c);
}

bool WorldImpl::acceptsForQuery(const b2Fixture* f, unsigned layerMask) const {
    if (f->IsSensor() && !owner.queriesHitTriggers) return false;
    // Every layer: no need to look at the object.
    if (layerMask == 0xFFFFFFFFu) return true;
    auto* c = reinterpret_cast<const Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    return (layerMask >> std::clamp<int>(c->gameObject().layer, 0, 31)) & 1u;
}

void WorldImpl::touchingChanged(b2Contact& contact, bool began) {
    for (b2Fixture* f : {contact.GetFixtureA(), contact.GetFixtureB()})
        if (auto* owner = reinterpret_cast<RigidBody*>(f->GetBody()->GetUserData().pointer))
            owner->touchingChanged(contact, began);
}

void WorldImpl::SayGoodbye(b2Joint* joint) {
    // The joint went with one of its bodies.
    if (auto* j = reinterpret_cast<Joint*>(joint->GetUserData().pointer)) {
        j->joint_ = nullptr;
        refreshBreakCheck(*j);
        if (!j->broken_) markDirty(*j);
    }
}

// --- the step --------------------------------------------------------------------

void WorldImpl::sortBodies() {
    std::unordered_map<const Transform*, RigidBody*> byTransform;
    for (RigidBody* b : bodies) byTransform.emplace(&b->transform(), b);
    for (RigidBody* b : bodies) {
        int depth = 0;
        b->parentBody_ = nullptr;
        for (const Transform* t = b->transform().parent(); t; t = t->parent()) {
            ++depth;
            if (auto it = byTransform.find(t); !b->parentBody_ && it != byTransform.end())
                b->parentBody_ = it->second;
        }
        b->depth_ = depth;
    }
    std::stable_sort(bodies.begin(), bodies.end(),
                     [](const RigidBody* x, const RigidBody* y) { return x->depth_ < y->depth_; });
    for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->index_ = static_cast<int>(i);
    groupWrites();
    orderDirty = false;
}

// Writes go one hierarchy after another, each parents first: the first write
// of a ragdoll walks its whole subtree, which the writes below it then find
// still in cache. The simulation keeps the order by depth alone.
void WorldImpl::groupWrites() {
    std::vector<int> top(bodies.size());
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const RigidBody* parent = bodies[i]->parentBody_;
        top[i] = parent ? top[parent->index_] : static_cast<int>(i);
    }
    writeOrder = bodies;
    std::stable_sort(
        writeOrder.begin(), writeOrder.end(),
        [&](const RigidBody* x, const RigidBody* y) { return top[x->index_] < top[y->index_]; });
}

void WorldImpl::syncBodies() {
    for (RigidBody* b : bodies) b->syncFromTransform();
}

void WorldImpl::pollColliders() {
    for (Collider* c : colliders) c->pollTransform();
}

void WorldImpl::pollLayers() {
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        prefetchAhead(colliders, i,
                      [](const Collider& ahead) { prefetch(&ahead.gameObject().layer); });
        colliders[i]->pollLayer();
    }
}

void WorldImpl::rebuildColliders() {
    while (!dirtyColliders.empty()) {
        auto list = std::move(dirtyColliders);
        dirtyColliders.clear();
        for (Collider* c : list) {
            c->dirty_ = false;
            c->rebuild();
        }
    }
    if (massDirty.empty()) return;
    std::sort(massDirty.begin(), massDirty.end());
    massDirty.erase(std::unique(massDirty.begin(), massDirty.end()), massDirty.end());
    auto list = std::move(massDirty);
    massDirty.clear();
    for (RigidBody* b : list) b->applyMass();
}

void WorldImpl::rebuildJoints() {
    auto list = std::move(dirtyJoints);
    dirtyJoints.clear();
    for (Joint* j : list) {
        j->dirty_ = false;
        j->destroyJoint();
        if (!j->tryBuild() && !j->broken_ && !j->waiting_) {
            j->waiting_ = true;
            waitingJoints.push_back(j);
        }
    }
}

void WorldImpl::prepare() {
    writePendingPoses();  // it compares the transforms with what was written
    bool moved = Transform::latestPhysicsVersion() != preparedVersion;
    if (!structureDirty && !moved && !layersToPoll) return;
    if (world.IsLocked()) return;
    layersToPoll = false;
    layersPolledAt = LayerNumber::changes();  // either way below, every layer is looked at
    // Nothing moved and nothing was added: only the layers need a look.
    if (!structureDirty && !moved) return pollLayers();
    if (orderDirty) sortBodies();
    verticalRays.treeMayHaveChanged();
    syncBodies();
    pollColliders();
    rebuildColliders();
    rebuildJoints();
    structureDirty = !dirtyColliders.empty() || !dirtyJoints.empty();
    preparedVersion = Transform::latestPhysicsVersion();
}

const b2Body* WorldImpl::b2BodyOf(const RigidBody& b) {
    return b.body_;
}

namespace {
// Bodies go parents first, not in memory order: each pass over them asks for
// the bodies ahead, and for what `ahead` names of them.
template <class Ahead, class Visit>
void eachBody(const std::vector<RigidBody*>& bodies, Ahead&& ahead, Visit&& visit) {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        prefetchAhead(bodies, i, ahead);
        visit(*bodies[i]);
    }
}
// What a pose's write reads besides the body.
void askForPose(const RigidBody& b) {
    prefetch(WorldImpl::b2BodyOf(b));
    prefetch(&b.transform());
}
// What a move reads besides the body: not its transform.
void askForB2Body(const RigidBody& b) {
    prefetch(WorldImpl::b2BodyOf(b));
}
}  // namespace

// Planned and written in one pass, parents first: a body's plan looks at its
// own version only when no body above it was written, so no write of the
// pass has touched that version yet. Each write stops where the one before it
// already went (Transform::invalidate), and a ragdoll's subtree is walked once.
void WorldImpl::writePendingPoses() {
    if (!posesPending) return;
    posesPending = false;
    if (orderDirty) sortBodies();
    bool upToDate = Transform::latestPhysicsVersion() == preparedVersion;
    eachBody(writeOrder, askForPose, [](RigidBody& b) {
        b.planStepWrite();
        b.writeIfPlanned();
    });
    if (upToDate) preparedVersion = Transform::latestPhysicsVersion();
}

void WorldImpl::step(float dt) {
    // Objects may have changed layers since they were last looked at.
    if (LayerNumber::changes() != layersPolledAt) layersToPoll = true;
    prepare();
    Vec2 g{world.GetGravity().x, world.GetGravity().y};
    eachBody(movers, askForB2Body, [&](RigidBody& b) { b.prepareMoves(dt, g); });
    gate.beginStep(dt);
    world.Step(dt, velocityIterations, positionIterations);
    verticalRays.treeMayHaveChanged();
    gate.endStep();
    lastDt = dt;
    contacts.readImpulses();
    // Taking the step's poses, finishing the moves and keeping the pose before
    // the step for interpolation go with the writes, in one pass over the
    // bodies: before anyone can look, or with the frame's interpolated write.
    posesPending = true;
    movers.clear();
    preparedVersion = Transform::latestPhysicsVersion();
    // Handlers see the step's poses.
    if (!contacts.empty()) writePendingPoses();
    contacts.deliver();
    checkBreaks();
}

void WorldImpl::interpolate(float alpha) {
    if (interpolatedCount <= 0) return writePendingPoses();
    if (orderDirty) sortBodies();
    // Bodies moved by code are left for the next step to pick up. With nothing
    // moved or added since the step there are none, nor with the step's poses
    // unwritten, when no code ran since; otherwise each is told by its
    // version, read before any write changes the versions below it.
    bool upToDate = Transform::latestPhysicsVersion() == preparedVersion;
    bool stepPending = posesPending;
    bool codeMayHaveMoved = !stepPending && (!upToDate || structureDirty);
    posesPending = false;  // this pass writes them, or their interpolated poses
    if (codeMayHaveMoved)
        eachBody(writeOrder, askForPose, [](RigidBody& b) { b.noteMovedByCode(); });
    // The step's plans go with them. Below a body written for its
    // interpolated pose alone, the step plans a write it would not have made
    // on its own; the pose written in the end is the same.
    eachBody(writeOrder, askForPose, [&](RigidBody& b) {
        if (stepPending) b.planStepWrite();
        b.planInterpolatedWrite(alpha, codeMayHaveMoved);
        b.writeIfPlanned();
    });
    if (upToDate) preparedVersion = Transform::latestPhysicsVersion();
}

namespace {
// A hinge's reaction is read with a direct call to the same function: the
// virtual one would first read the joint's table pointer, which lies in a
// line the hinge's impulses do not.
const b2RevoluteJoint& asHinge(const b2Joint& j) {
    return static_cast<const b2RevoluteJoint&>(j);
}
b2Vec2 reactionForce(const b2Joint& j, bool hinge, float invDt) {
    return hinge ? asHinge(j).b2RevoluteJoint::GetReactionForce(invDt) : j.GetReactionForce(invDt);
}
float reactionTorque(const b2Joint& j, bool hinge, float invDt) {
    return hinge ? asHinge(j).b2RevoluteJoint::GetReactionTorque(invDt)
                 : j.GetReactionTorque(invDt);
}
// The line a reaction is read from: a hinge's impulses follow its anchors.
const void* reactionLine(const b2Joint& j, bool hinge) {
    return hinge ? static_cast<const void*>(&asHinge(j).GetLocalAnchorB()) : &j;
}
}  // namespace

void WorldImpl::checkBreaks() {
    if (breakable.empty()) return;
    float invDt = 1.0f / lastDt;
    std::vector<Ref<Joint>> broken;
    // Nothing the loop calls changes the lists.
    const BreakCheck* checks = breakChecks.data();
    const std::uint8_t* hinges = hingeChecks.data();
    const std::size_t count = breakChecks.size();
    constexpr std::size_t ahead = 8;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + ahead < count)
            if (const b2Joint* next = checks[i + ahead].joint)
                prefetch(reactionLine(*next, hinges[i + ahead]));
        const BreakCheck& c = checks[i];
        if (!c.joint) continue;
        bool hinge = hinges[i];
        b2Vec2 f = reactionForce(*c.joint, hinge, invDt);
        float t = reactionTorque(*c.joint, hinge, invDt);
        if (f.Length() > c.force || std::fabs(t) > c.torque) {
            // Only a broken joint answers with what it applied last.
            Joint* j = breakable[i];
            j->lastForce_ = {f.x, f.y};
            j->lastTorque_ = t;
            broken.emplace_back(j);
        }
    }
    if (broken.empty()) return;
    writePendingPoses();  // the break handlers see the step's poses
    // An earlier break's handlers may have removed a later one already.
    for (const Ref<Joint>& r : broken)
        if (Joint* j = r.get(); j && j->joint_) j->breakNow();
}

}  // namespace eng::detail
