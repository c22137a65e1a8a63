#include "engine/physics/box2d/continuous_gate.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_distance.h>

#include "engine/physics/box2d/convert.h"
#include "engine/physics/rigid_body.h"

namespace eng::detail {

namespace {
// Half its thinnest extent: the most a body may move in a step and still be
// pushed back out of anything it ends up in from the side it came.
constexpr float kSafeShare = 0.5f;
// How deep Box2D's impact pass lets a shape into a static one before it
// steps in (the solver itself leaves resting contacts one slop deep).
constexpr float kDeepest = -2.75f * b2_linearSlop;

// How far the shapes are apart where the solver left them (negative: into
// each other); -infinity when their cores overlap.
float gap(b2Contact& contact) {
    const b2Fixture* fa = contact.GetFixtureA();
    const b2Fixture* fb = contact.GetFixtureB();
    b2DistanceInput in;
    in.proxyA.Set(fa->GetShape(), contact.GetChildIndexA());
    in.proxyB.Set(fb->GetShape(), contact.GetChildIndexB());
    in.transformA = fa->GetBody()->GetTransform();
    in.transformB = fb->GetBody()->GetTransform();
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    if (out.distance <= 0) return -INFINITY;
    return out.distance - in.proxyA.m_radius - in.proxyB.m_radius;
}
}  // namespace

void ContinuousGate::beginStep(float dt) {
    dt_ = dt;
    ++step_;
}

void ContinuousGate::solved(b2Contact& contact) {
    settle(*contact.GetFixtureA()->GetBody());
    settle(*contact.GetFixtureB()->GetBody());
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

void ContinuousGate::settle(b2Body& body) {
    if (body.GetType() != b2_dynamicBody || body.IsBullet()) return;
    auto* owner = reinterpret_cast<RigidBody*>(body.GetUserData().pointer);
    if (!owner || owner->gateStep_ == step_) return;
    owner->gateStep_ = step_;
    bool slow = motionInStep(*owner, body, dt_) < kSafeShare * owner->minExtent_;
    for (b2ContactEdge* e = body.GetContactList(); e; e = e->next) {
        b2Contact& contact = *e->contact;
        if (!contact.IsEnabled() || !sitsOut(contact, *e->other, slow)) continue;
        contact.SetEnabled(false);
        closed_.push_back(&contact);
    }
}

// Box2D's pass never takes two dynamic bodies that are no bullets, but it
// looks at them again for every impact; a kinematic one may be fast; a
// static one matters when the body is fast or pressed into it (by what lies
// on it) deeper than the pass would let it.
bool ContinuousGate::sitsOut(b2Contact& contact, const b2Body& other, bool slow) {
    switch (other.GetType()) {
        case b2_dynamicBody:
            return !other.IsBullet();
        case b2_staticBody:
            if (!slow) return false;
            return gap(contact) >= kDeepest;
        default:
            return false;
    }
}

void ContinuousGate::endStep() {
    for (b2Contact* c : closed_) c->SetEnabled(true);
    closed_.clear();
}

}  // namespace eng::detail
