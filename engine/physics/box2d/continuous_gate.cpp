#include "engine/physics/box2d/continuous_gate.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/box2d/convert.h"
#include "engine/physics/box2d/geometry.h"
#include "engine/physics/rigid_body.h"
#include "engine/util/prefetch.h"

namespace eng::detail {

namespace {
// Half its thinnest extent: the most a body may move in a step and still be
// pushed back out of anything it ends up in from the side it came.
constexpr float kSafeShare = 0.5f;
// How deep Box2D's impact pass lets a shape into a static one before it
// steps in (the solver itself leaves resting contacts one slop deep).
constexpr float kDeepest = -2.75f * b2_linearSlop;
// How many steps in a row a body must have been slow before its contacts
// with static bodies sit out: a fifth of a second at the usual step.
constexpr std::uint32_t kStillSteps = 10;

// How far two shapes are apart where the solver left them (negative: into
// each other); -infinity when their cores overlap.
float coreGap(b2Contact& contact) {
    const b2Fixture* fa = contact.GetFixtureA();
    const b2Fixture* fb = contact.GetFixtureB();
    b2DistanceOutput out = shapeDistance(
        *fa->GetShape(), contact.GetChildIndexA(), fa->GetBody()->GetTransform(), *fb->GetShape(),
        contact.GetChildIndexB(), fb->GetBody()->GetTransform(), false);
    if (out.distance <= 0) return -INFINITY;
    return out.distance - fa->GetShape()->m_radius - fb->GetShape()->m_radius;
}

// The same, as cheaply as it can be told: a touching contact by its own
// points moved with the bodies, as Box2D's position solver measures it; shapes
// whose boxes are apart by at least that far.
float gap(b2Contact& contact) {
    const b2Fixture* fa = contact.GetFixtureA();
    const b2Fixture* fb = contact.GetFixtureB();
    const b2Manifold* m = contact.GetManifold();
    if (m->pointCount > 0) {
        b2WorldManifold wm;
        contact.GetWorldManifold(&wm);
        float deepest = wm.separations[0];
        for (int i = 1; i < m->pointCount; ++i) deepest = std::min(deepest, wm.separations[i]);
        return deepest;
    }
    b2AABB a, b;
    fa->GetShape()->ComputeAABB(&a, fa->GetBody()->GetTransform(), contact.GetChildIndexA());
    fb->GetShape()->ComputeAABB(&b, fb->GetBody()->GetTransform(), contact.GetChildIndexB());
    float apart = std::max({a.lowerBound.x - b.upperBound.x, b.lowerBound.x - a.upperBound.x,
                            a.lowerBound.y - b.upperBound.y, b.lowerBound.y - a.upperBound.y});
    return apart >= 0 ? apart : coreGap(contact);
}

RigidBody* ownerOf(b2Body& body) {
    return reinterpret_cast<RigidBody*>(body.GetUserData().pointer);
}

// Box2D's pass never takes these, but looks at them again for every impact.
bool neverInThePass(b2Contact& contact) {
    const b2Body* a = contact.GetFixtureA()->GetBody();
    const b2Body* b = contact.GetFixtureB()->GetBody();
    return a->GetType() == b2_dynamicBody && b->GetType() == b2_dynamicBody && !a->IsBullet() &&
           !b->IsBullet();
}

}  // namespace

void ContinuousGate::beginStep(float dt) {
    dt_ = dt;
    ++step_;
    apartPairsClosed_ = false;
}

void ContinuousGate::close(b2Contact& contact) {
    contact.SetEnabled(false);
    closed_.push_back(&contact);
}

// Contacts that do not touch are in no island, so they can go at once.
void ContinuousGate::closeApartPairs(b2World& world) {
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
        if (!c->IsTouching() && c->IsEnabled() && neverInThePass(*c)) close(*c);
    apartPairsClosed_ = true;
}

void ContinuousGate::solved(b2Contact& contact) {
    b2Body& a = *contact.GetFixtureA()->GetBody();
    b2Body& b = *contact.GetFixtureB()->GetBody();
    if (!apartPairsClosed_) closeApartPairs(*a.GetWorld());
    if (contact.IsEnabled() && neverInThePass(contact)) close(contact);
    settleIsland(a);
    settleIsland(b);
}

// The bodies held to this one by joints are in its island, solved too, though
// they may touch nothing themselves.
void ContinuousGate::settleIsland(b2Body& start) {
    RigidBody* first = ownerOf(start);
    if (start.GetType() != b2_dynamicBody || !first || first->gateStep_ == step_) return;
    if (askForIsland(start)) {
        for (auto [body, from] : ahead_) settleOnce(*body);
        return;
    }
    island_.assign(1, &start);
    while (!island_.empty()) {
        b2Body* body = island_.back();
        island_.pop_back();
        if (!settleOnce(*body)) continue;
        for (b2JointEdge* j = body->GetJointList(); j; j = j->next)
            if (j->other->IsEnabled()) island_.push_back(j->other);
    }
}

// What the gate keeps of a body lies with its owner, far from the Box2D body
// the solver has just been through. Found one by one down each limb, the
// owners would arrive one after another; the first few dozen of an island
// are asked for at once instead. Without marks, a loop of joints is walked
// round again, which costs hints only, and the count bounds it. Whether the
// whole island was found: then each of its bodies is in the list at least once.
bool ContinuousGate::askForIsland(b2Body& start) {
    constexpr std::size_t kAtOnce = 32;
    ahead_.assign(1, {&start, nullptr});
    for (std::size_t i = 0; i < ahead_.size() && ahead_.size() < kAtOnce; ++i) {
        auto [body, from] = ahead_[i];
        for (b2JointEdge* j = body->GetJointList(); j && ahead_.size() < kAtOnce; j = j->next)
            if (j->other != from && j->other->IsEnabled() &&
                j->other->GetType() == b2_dynamicBody) {
                ahead_.push_back({j->other, body});
                askForRecord(*j->other);
            }
    }
    return ahead_.size() < kAtOnce;
}

// Whether the body was left to settle this step, and is now.
bool ContinuousGate::settleOnce(b2Body& body) {
    RigidBody* owner = ownerOf(body);
    if (body.GetType() != b2_dynamicBody || !owner || owner->gateStep_ == step_) return false;
    owner->gateStep_ = step_;
    if (!body.IsBullet()) settle(body, *owner);
    return true;
}

// What settleIsland and settle read of a body's owner.
void ContinuousGate::askForRecord(b2Body& body) {
    if (const RigidBody* owner = ownerOf(body)) {
        prefetch(&owner->gateStep_);
        prefetch(&owner->currentAngle_);
    }
}

// How far any point of the body went in the step, by its velocity or, when
// the solver pushed it out of an overlap, by how far it was pushed: the larger.
float ContinuousGate::motionInStep(const RigidBody& owner, const b2Body& body, float dt) {
    float reach = owner.maxExtent_;
    float byVelocity =
        body.GetLinearVelocity().Length() * dt + std::fabs(body.GetAngularVelocity()) * dt * reach;
    b2Vec2 start =
        toB2(owner.currentPosition_) + b2Mul(b2Rot(owner.currentAngle_), body.GetLocalCenter());
    float byPosition = (body.GetWorldCenter() - start).Length() +
                       std::fabs(body.GetAngle() - owner.currentAngle_) * reach;
    return std::max(byVelocity, byPosition);
}

// Its contacts with static bodies, once it has lain still a moment, unless
// it is pressed into one (by what lies on it) deeper than the pass would let
// it; a kinematic one may be fast itself. The steps after a body lands or is
// made are left to the pass, whose sub-steps shape how it comes to lie: on
// them hangs how a heavy crate settles on a lying stickman's leg.
void ContinuousGate::settle(b2Body& body, RigidBody& owner) {
    if (motionInStep(owner, body, dt_) >= kSafeShare * owner.minExtent_) return;
    if (owner.gateSlowLast_ + 1 != step_) owner.gateSlowSince_ = step_;
    owner.gateSlowLast_ = step_;
    if (step_ - owner.gateSlowSince_ < kStillSteps) return;
    // Most of a pile's contacts are closed already as pairs apart: their own
    // flag tells so without a look at the other body.
    for (b2ContactEdge* e = body.GetContactList(); e; e = e->next)
        if (e->contact->IsEnabled() && e->other->GetType() == b2_staticBody &&
            gap(*e->contact) >= kDeepest)
            close(*e->contact);
}

void ContinuousGate::endStep() {
    for (b2Contact* c : closed_) c->SetEnabled(true);
    closed_.clear();
}

}  // namespace eng::detail
