#include "engine/physics/rigid_body.h"

#include <algorithm>

#include "engine/physics/box2d/convert.h"
#include "engine/physics/box2d/geometry.h"
#include "engine/physics/box2d/world_impl.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_limits.h"
#include "engine/scene/fields.h"

QM_ENUM_NAMES(eng::BodyType, "Dynamic", "Kinematic", "Static");
QM_ENUM_NAMES(eng::Interpolation, "None", "Interpolate");
QM_ENUM_NAMES(eng::CollisionDetection, "Discrete", "Continuous");

namespace eng {

using detail::fromB2;
using detail::toB2;

QM_COMPONENT_TYPE(
    RigidBody, ExecutionOrder::Default,
    f.property("bodyType", &RigidBody::bodyType, &RigidBody::setBodyType),
    f.property("simulated", &RigidBody::simulated, &RigidBody::setSimulated),
    f.property("useAutoMass", &RigidBody::useAutoMass, &RigidBody::setUseAutoMass),
    f.property("mass", &RigidBody::mass, &RigidBody::setMass),
    f.property("inertia", &RigidBody::inertia, &RigidBody::setInertia),
    f.property("gravityScale", &RigidBody::gravityScale, &RigidBody::setGravityScale),
    f.property("linearDrag", &RigidBody::linearDrag, &RigidBody::setLinearDrag),
    f.property("angularDrag", &RigidBody::angularDrag, &RigidBody::setAngularDrag),
    f.property("freezeRotation", &RigidBody::freezeRotation, &RigidBody::setFreezeRotation),
    f.property("interpolation", &RigidBody::interpolation, &RigidBody::setInterpolation),
    f.property("collisionDetection", &RigidBody::collisionDetection,
               &RigidBody::setCollisionDetection),
    f.property("velocity", &RigidBody::velocity, &RigidBody::setVelocity),
    f.property("angularVelocity", &RigidBody::angularVelocity, &RigidBody::setAngularVelocity),
    f.property("awake", &RigidBody::isAwake, &RigidBody::setAwake));

namespace {
b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}
}  // namespace

RigidBody::~RigidBody() {
    if (body_) destroyBody();
}

void RigidBody::onEnabled() {
    createBody();
}

void RigidBody::onDisabled() {
    if (body_) destroyBody();
}

void RigidBody::createBody() {
    world_ = &PhysicsWorld::of(scene()).impl();
    const Transform& t = transform();
    Vec2 p = t.position().xy();
    depthZ_ = t.position().z;
    float r = t.rotation();
    b2BodyDef def;
    def.type = toB2(bodyType_);
    // A transform gone far out or to NaN must not poison the broad phase.
    p = PhysicsLimits::point(p).value_or(Vec2{});
    if (!std::isfinite(r)) r = 0;
    def.position = detail::toB2(p);
    def.angle = r * kDeg2Rad;
    def.linearVelocity = detail::toB2(initialVelocity_);
    def.angularVelocity = initialAngularVelocity_ * kDeg2Rad;
    def.linearDamping = linearDrag_;
    def.angularDamping = angularDrag_;
    def.fixedRotation = freezeRotation_;
    def.bullet = collisionDetection_ == CollisionDetection::Continuous;
    def.enabled = simulated_;
    def.gravityScale = gravityScale_;
    def.awake = initialAwake_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->world.CreateBody(&def);
    touchingKnown_ = false;
    touchingCount_ = 0;
    writtenPosition_ = previousPosition_ = currentPosition_ = p;
    writtenRotation_ = r;
    previousAngle_ = currentAngle_ = def.angle;
    // A transform beyond the limits is written over by the first step.
    writtenVersion_ = p == t.position().xy() && std::isfinite(t.rotation()) ? t.worldVersion() : 0;
    scale_ = t.lossyScale();
    world_->addBody(*this);
    freshBody_ = true;
    world_->markMassDirty(*this);
    transform().addPhysicsUser();
}

void RigidBody::destroyBody() {
    transform().removePhysicsUser();
    // The colliders' fixtures go with the body; they look for a new host.
    for (Collider* c : colliders_) {
        c->forgetShapes();
        if (c->index_ >= 0) world_->markDirty(*c);
    }
    colliders_.clear();
    initialVelocity_ = fromB2(body_->GetLinearVelocity());
    initialAngularVelocity_ = body_->GetAngularVelocity() * kRad2Deg;
    world_->removeBody(*this);
    b2Body* b = body_;
    body_ = nullptr;
    world_->world.DestroyBody(b);
}

const std::vector<Collider*>& RigidBody::attachedColliders() const {
    if (world_) world_->prepare();
    return colliders_;
}

// --- settings ----------------------------------------------------------------

void RigidBody::setBodyType(BodyType type) {
    bodyType_ = type;
    if (!body_) return;
    body_->SetType(toB2(type));
    world_->markMassDirty(*this);
    world_->structureDirty = true;
}

void RigidBody::setSimulated(bool simulated) {
    simulated_ = simulated;
    if (!body_) return;
    body_->SetEnabled(simulated);
    world_->proxyTrees.proxiesMade();
}

void RigidBody::setUseAutoMass(bool autoMass) {
    useAutoMass_ = autoMass;
    if (body_) applyMass();
}

float RigidBody::mass() const {
    if (!useAutoMass_ || !body_) return mass_;
    if (world_) world_->prepare();
    return body_->GetMass();
}

void RigidBody::setMass(float mass) {
    if (std::isnan(mass)) return;
    mass_ = std::clamp(mass, 1e-4f, PhysicsLimits::kMaxMagnitude);
    if (body_ && !useAutoMass_) applyMass();
}

void RigidBody::applyMass() {
    if (!body_) return;
    body_->ResetMassData();
    bool fixedMass = !useAutoMass_;
    if ((fixedMass || inertia_ > 0) && body_->GetType() == b2_dynamicBody) {
        b2MassData md;
        body_->GetMassData(&md);
        float centerSq = b2Dot(md.center, md.center);
        float mass = fixedMass ? mass_ : md.mass;
        float ratio = md.mass > 0 ? mass / md.mass : 1;
        float centralInertia = inertia_ > 0 ? inertia_ : (md.I - md.mass * centerSq) * ratio;
        md.mass = mass;
        md.I = centralInertia + mass * centerSq;
        body_->SetMassData(&md);
    }
    // Box2D moves the velocity with the centre of mass as colliders join; a
    // body not yet stepped keeps the velocity of the centre it was made with.
    if (freshBody_) body_->SetLinearVelocity(detail::toB2(initialVelocity_));
    detail::BodyExtent extent = detail::extentOf(*body_);
    minExtent_ = extent.min;
    maxExtent_ = extent.max;
    // Softness computed from the masses must follow them.
    for (b2JointEdge* e = body_->GetJointList(); e; e = e->next)
        if (auto* j = reinterpret_cast<Joint*>(e->joint->GetUserData().pointer)) j->massChanged();
}

void RigidBody::setGravityScale(float scale) {
    auto held = PhysicsLimits::amount(scale);
    if (!held) return;
    gravityScale_ = *held;
    if (body_) {
        body_->SetGravityScale(gravityScale_);
        body_->SetAwake(true);
    }
}

void RigidBody::setLinearDrag(float drag) {
    if (std::isnan(drag)) return;
    linearDrag_ = std::clamp(drag, 0.0f, PhysicsLimits::kMaxMagnitude);
    if (body_) body_->SetLinearDamping(linearDrag_);
}

void RigidBody::setAngularDrag(float drag) {
    if (std::isnan(drag)) return;
    angularDrag_ = std::clamp(drag, 0.0f, PhysicsLimits::kMaxMagnitude);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void RigidBody::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (!body_) return;
    body_->SetFixedRotation(freeze);
    applyMass();
}

void RigidBody::setInterpolation(Interpolation mode) {
    if (body_ && mode != interpolation_)
        world_->interpolatedCount += mode == Interpolation::Interpolate ? 1 : -1;
    interpolation_ = mode;
}

void RigidBody::setCollisionDetection(CollisionDetection mode) {
    collisionDetection_ = mode;
    if (body_) body_->SetBullet(mode == CollisionDetection::Continuous);
}

// --- motion ------------------------------------------------------------------

Vec2 RigidBody::velocity() const {
    return body_ ? fromB2(body_->GetLinearVelocity()) : initialVelocity_;
}

void RigidBody::setVelocity(Vec2 velocity) {
    auto v = PhysicsLimits::amount(velocity);
    if (!v) return;
    freshBody_ = false;
    if (body_)
        body_->SetLinearVelocity(detail::toB2(*v));
    else
        initialVelocity_ = *v;
}

float RigidBody::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : initialAngularVelocity_;
}

void RigidBody::setAngularVelocity(float degreesPerSecond) {
    auto w = PhysicsLimits::amount(degreesPerSecond);
    if (!w) return;
    if (body_)
        body_->SetAngularVelocity(*w * kDeg2Rad);
    else
        initialAngularVelocity_ = *w;
}

bool RigidBody::followsTransform() const {
    return !body_ || !simulated_ || bodyType_ == BodyType::Static;
}

Vec2 RigidBody::position() const {
    return followsTransform() ? transform().position().xy() : fromB2(body_->GetPosition());
}

float RigidBody::rotation() const {
    return followsTransform() ? transform().rotation() : body_->GetAngle() * kRad2Deg;
}

void RigidBody::setPosition(Vec2 position) {
    auto held = PhysicsLimits::point(position);
    if (!held) return;
    Vec2 p = *held;
    if (followsTransform()) {
        transform().setPosition(p);
        return;
    }
    body_->SetTransform(detail::toB2(p), body_->GetAngle());
    world_->verticalRays.treeMayHaveChanged();
    body_->SetAwake(true);
    previousPosition_ = currentPosition_ = p;
}

void RigidBody::setRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    if (followsTransform()) {
        transform().setRotation(degrees);
        return;
    }
    body_->SetTransform(body_->GetPosition(), degrees * kDeg2Rad);
    world_->verticalRays.treeMayHaveChanged();
    body_->SetAwake(true);
    previousAngle_ = currentAngle_ = degrees * kDeg2Rad;
}

void RigidBody::movePosition(Vec2 target) {
    auto held = PhysicsLimits::point(target);
    if (!body_ || !held) return;
    moveTarget_ = *held;
    hasMoveTarget_ = true;
    world_->addMover(*this);
}

void RigidBody::moveRotation(float degrees) {
    if (!body_ || !std::isfinite(degrees)) return;
    rotationTarget_ = degrees;
    hasRotationTarget_ = true;
    world_->addMover(*this);
}

void RigidBody::prepareMoves(float dt, Vec2 gravity) {
    if (!body_ || !simulated_ || bodyType_ == BodyType::Static) {
        hasMoveTarget_ = hasRotationTarget_ = false;
        return;
    }
    bool dynamic = bodyType_ == BodyType::Dynamic;
    // Only a kinematic body gets its velocity back once moved (finishMoves,
    // before any code can change its type); a dynamic one leaves those alone.
    if (bodyType_ == BodyType::Kinematic) {
        velocityBeforeMove_ = fromB2(body_->GetLinearVelocity());
        angularVelocityBeforeMove_ = body_->GetAngularVelocity();
    }
    // A dynamic body's velocity is changed by gravity and drag before it moves:
    // ask for what leaves exactly the needed velocity.
    if (hasMoveTarget_) {
        Vec2 v = (moveTarget_ - fromB2(body_->GetPosition())) / dt;
        if (dynamic) v = v * (1 + dt * linearDrag_) - gravity * (gravityScale_ * dt);
        body_->SetLinearVelocity(detail::toB2(v));
    }
    if (hasRotationTarget_ && !freezeRotation_) {
        float current = body_->GetAngle() * kRad2Deg;
        float w = deltaAngle(current, rotationTarget_) * kDeg2Rad / dt;
        if (dynamic) w *= 1 + dt * angularDrag_;
        body_->SetAngularVelocity(w);
    }
    body_->SetAwake(true);
    moving_ = true;
}

void RigidBody::finishMoves() {
    if (moving_ && body_ && bodyType_ == BodyType::Kinematic) {
        if (hasMoveTarget_) body_->SetLinearVelocity(detail::toB2(velocityBeforeMove_));
        if (hasRotationTarget_) body_->SetAngularVelocity(angularVelocityBeforeMove_);
    }
    moving_ = hasMoveTarget_ = hasRotationTarget_ = false;
}

void RigidBody::addForce(Vec2 force, ForceMode mode) {
    auto f = PhysicsLimits::amount(force);
    if (!body_ || !simulated_ || !f) return;
    // A body made since the last step gets its shapes and mass first, or the
    // impulse would meet no mass and be lost.
    if (mode == ForceMode::Impulse) {
        world_->prepare();
        body_->ApplyLinearImpulseToCenter(detail::toB2(*f), true);
    } else {
        body_->ApplyForceToCenter(detail::toB2(*f), true);
    }
}

void RigidBody::addForceAtPosition(Vec2 force, Vec2 point, ForceMode mode) {
    auto f = PhysicsLimits::amount(force);
    auto at = PhysicsLimits::point(point);
    if (!body_ || !simulated_ || !f || !at) return;
    if (mode == ForceMode::Impulse) world_->prepare();
    if (mode == ForceMode::Impulse)
        body_->ApplyLinearImpulse(detail::toB2(*f), detail::toB2(*at), true);
    else
        body_->ApplyForce(detail::toB2(*f), detail::toB2(*at), true);
}

void RigidBody::addRelativeForce(Vec2 localForce, ForceMode mode) {
    if (!body_) return;
    addForce(fromB2(body_->GetWorldVector(detail::toB2(localForce))), mode);
}

void RigidBody::addTorque(float torque, ForceMode mode) {
    auto t = PhysicsLimits::amount(torque);
    if (!body_ || !simulated_ || !t) return;
    if (mode == ForceMode::Impulse) world_->prepare();
    if (mode == ForceMode::Impulse)
        body_->ApplyAngularImpulse(*t, true);
    else
        body_->ApplyTorque(*t, true);
}

Vec2 RigidBody::worldCenterOfMass() const {
    if (!body_) return transform().position().xy();
    world_->prepare();
    return fromB2(body_->GetWorldCenter());
}

Vec2 RigidBody::centerOfMass() const {
    if (!body_) return {};
    world_->prepare();
    return fromB2(body_->GetLocalCenter());
}

Vec2 RigidBody::pointVelocity(Vec2 worldPoint) const {
    if (!body_) return {};
    return fromB2(body_->GetLinearVelocityFromWorldPoint(detail::toB2(worldPoint)));
}

void RigidBody::setInertia(float inertia) {
    if (std::isnan(inertia)) return;
    inertia_ = std::clamp(inertia, 0.0f, PhysicsLimits::kMaxMagnitude);
    if (body_) applyMass();
}

float RigidBody::inertia() const {
    if (!body_) return 0;
    world_->prepare();
    b2Vec2 c = body_->GetLocalCenter();
    return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

bool RigidBody::isAwake() const {
    return body_ ? body_->IsAwake() : initialAwake_ && bodyType_ != BodyType::Static;
}
void RigidBody::setAwake(bool awake) {
    initialAwake_ = awake;
    if (body_) body_->SetAwake(awake);
}
void RigidBody::wakeUp() {
    if (body_) body_->SetAwake(true);
}
void RigidBody::sleep() {
    if (body_) body_->SetAwake(false);
}

// --- contacts ----------------------------------------------------------------

namespace {
Collider* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
}  // namespace

// Box2D tells the listener of every change of a contact's touching, also of a
// touching contact it destroys with a fixture, a body or a filter.
void RigidBody::touchingChanged(b2Contact& contact, bool began) {
    touchingCount_ += began ? 1 : -1;
    if (began) {
        ++touchesBegun_;
        touchingKnown_ = false;
        touching_.clear();
    } else if (touchingKnown_) {
        std::erase(touching_, &contact);
    }
}

// Most bodies touch nothing at all: neither they nor their contacts need be read.
const std::vector<b2Contact*>& RigidBody::touchingContacts() const {
    static const std::vector<b2Contact*> none;
    if (touchesNothing()) return none;
    if (touchingKnown_) return touching_;
    touching_.clear();
    for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next)
        if (e->contact->IsTouching()) touching_.push_back(e->contact);
    touchingKnown_ = true;
    return touching_;
}

bool RigidBody::isTouching(Ref<Collider> collider) const {
    Collider* other = collider.get();
    if (!body_ || !other) return false;
    for (b2Contact* c : touchingContacts()) {
        bool aMine = c->GetFixtureA()->GetBody() == body_;
        if (colliderOf(aMine ? c->GetFixtureB() : c->GetFixtureA()) == other) return true;
    }
    return false;
}

bool RigidBody::isTouching(Collider& collider) const {
    return isTouching(Ref<Collider>(&collider));
}

bool RigidBody::isTouchingLayers(unsigned layerMask) const {
    if (!body_) return false;
    for (b2Contact* c : touchingContacts()) {
        bool aMine = c->GetFixtureA()->GetBody() == body_;
        Collider* other = colliderOf(aMine ? c->GetFixtureB() : c->GetFixtureA());
        if ((layerMask >> (other->gameObject().layer & 31)) & 1u) return true;
    }
    return false;
}

namespace {
bool betweenSolids(const b2Contact* c) {
    return !c->GetFixtureA()->IsSensor() && !c->GetFixtureB()->IsSensor();
}

// Each point of the body's touching contacts until `take` says it has enough.
template <class Take>
void eachContactPoint(const std::vector<b2Contact*>& touching, const b2Body* body, Take&& take) {
    for (b2Contact* c : touching) {
        if (!betweenSolids(c)) continue;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        const b2Manifold* m = c->GetManifold();
        // Box2D's normal points from A to B; ours toward this body.
        float sign = c->GetFixtureA()->GetBody() == body ? -1.0f : 1.0f;
        for (int i = 0; i < m->pointCount; ++i)
            if (!take(ContactPoint{fromB2(wm.points[i]), fromB2(wm.normal) * sign,
                                   wm.separations[i], m->points[i].normalImpulse,
                                   m->points[i].tangentImpulse}))
                return;
    }
}
}  // namespace

std::vector<ContactPoint> RigidBody::contacts() const {
    std::vector<ContactPoint> out;
    if (body_)
        eachContactPoint(touchingContacts(), body_, [&](const ContactPoint& p) {
            out.push_back(p);
            return true;
        });
    return out;
}

int RigidBody::contacts(std::span<ContactPoint> out) const {
    std::size_t n = 0;
    if (body_ && !out.empty())
        eachContactPoint(touchingContacts(), body_, [&](const ContactPoint& p) {
            out[n++] = p;
            return n < out.size();
        });
    return static_cast<int>(n);
}

// The impulses lie in the contact's own manifold: the bodies' transforms,
// which placing the points would read, stay unread.
int RigidBody::contactImpulses(std::span<float> out) const {
    std::size_t n = 0;
    if (!body_ || out.empty()) return 0;
    for (b2Contact* c : touchingContacts()) {
        if (!betweenSolids(c)) continue;
        const b2Manifold* m = c->GetManifold();
        for (int i = 0; i < m->pointCount && n < out.size(); ++i)
            out[n++] = m->points[i].normalImpulse;
        if (n == out.size()) break;
    }
    return static_cast<int>(n);
}

// --- transform sync ----------------------------------------------------------

namespace {
bool differs(Vec2 a, Vec2 b) {
    float tol = 1e-5f + 1e-6f * (std::fabs(a.x) + std::fabs(a.y));
    return std::fabs(a.x - b.x) > tol || std::fabs(a.y - b.y) > tol;
}
bool differs(float a, float b) {
    return std::fabs(a - b) > 1e-3f;
}
// Re-parenting recomputes a kept scale with rounding; that is no rescale.
bool differs(Vec3 a, Vec3 b) {
    auto one = [](float x, float y) { return std::fabs(x - y) > 1e-6f * (1 + std::fabs(x)); };
    return one(a.x, b.x) || one(a.y, b.y) || one(a.z, b.z);
}
}  // namespace

void RigidBody::syncFromTransform() {
    const Transform& t = transform();
    if (t.worldVersion() == writtenVersion_) return;
    Vec3 s = t.lossyScale();
    if (differs(s, scale_)) {
        scale_ = s;
        ++scaleGeneration_;
        for (Collider* c : colliders_)
            if (&c->gameObject() == &gameObject()) world_->markDirty(*c);
        for (b2JointEdge* e = body_->GetJointList(); e; e = e->next)
            if (auto* j = reinterpret_cast<Joint*>(e->joint->GetUserData().pointer))
                world_->markDirty(*j);
    }
    Vec3 world = t.position();
    depthZ_ = world.z;
    float r = t.rotation();
    std::optional<Vec2> held = PhysicsLimits::point(world.xy());
    if (!held || !std::isfinite(r)) return;  // refused; the next write puts the pose back
    Vec2 p = *held;
    if (differs(p, writtenPosition_) || differs(r, writtenRotation_)) {
        // Moved by code: the body goes there, keeping its velocity.
        body_->SetTransform(detail::toB2(p), r * kDeg2Rad);
        if (bodyType_ != BodyType::Static) body_->SetAwake(true);
        previousPosition_ = currentPosition_ = p;
        previousAngle_ = currentAngle_ = r * kDeg2Rad;
        writtenPosition_ = p;
        writtenRotation_ = r;
    }
    // A transform beyond the limits is written over by the next step.
    if (p == world.xy()) writtenVersion_ = t.worldVersion();
}

// Poses are written in a pass over the bodies, parents first
// (WorldImpl::writePendingPoses, WorldImpl::interpolate). A body under one
// written in the same pass is written too, so its transform stays where its
// body is.
void RigidBody::beginPlan() {
    writePlanned_ = false;
    subtreeMoves_ = parentBody_ && parentBody_->subtreeMoves_;
}

void RigidBody::plan(Vec2 position, float degrees) {
    writePlanned_ = subtreeMoves_ = true;
    plannedPosition_ = position;
    plannedRotation_ = degrees;
}

void RigidBody::planStepWrite() {
    if (inMovers_) {
        finishMoves();
        inMovers_ = false;
    }
    beginPlan();
    freshBody_ = false;
    if (!simulated_ || bodyType_ == BodyType::Static) return;
    previousPosition_ = currentPosition_;
    previousAngle_ = currentAngle_;
    currentPosition_ = fromB2(body_->GetPosition());
    currentAngle_ = body_->GetAngle();
    float degrees = currentAngle_ * kRad2Deg;
    if (!subtreeMoves_ && transform().worldVersion() == writtenVersion_ &&
        currentPosition_ == writtenPosition_ && degrees == writtenRotation_)
        return;
    plan(currentPosition_, degrees);
}

// Before any of the pass is written, so "moved since the last write" can only
// mean moved by code, and a version that changes later in the pass, a parent
// body written.
void RigidBody::noteMovedByCode() {
    movedByCode_ = transform().worldVersion() != writtenVersion_;
}

void RigidBody::planInterpolatedWrite(float alpha, bool codeMayHaveMoved) {
    // The step's pose, when still unwritten, stands for the written one and
    // is written as if its subtree moved: it does, once, either way.
    bool stepPending = writePlanned_;
    Vec2 p = stepPending ? plannedPosition_ : writtenPosition_;
    float degrees = stepPending ? plannedRotation_ : writtenRotation_;
    beginPlan();
    subtreeMoves_ = subtreeMoves_ || stepPending;
    if (!simulated_ || bodyType_ == BodyType::Static || (codeMayHaveMoved && movedByCode_)) return;
    if (interpolation_ == Interpolation::Interpolate) {
        p = lerp(previousPosition_, currentPosition_, alpha);
        degrees = lerp(previousAngle_, currentAngle_, alpha) * kRad2Deg;
    } else if (!subtreeMoves_) {
        return;  // untouched by an interpolated parent
    }
    // A body at rest keeps its pose: writing it again would only disturb its subtree.
    if (!subtreeMoves_ && p == writtenPosition_ && degrees == writtenRotation_) return;
    plan(p, degrees);
}

void RigidBody::writeIfPlanned() {
    if (!writePlanned_) return;
    writePlanned_ = false;
    transform().setPositionAndRotation(Vec3{plannedPosition_, depthZ_}, plannedRotation_);
    writtenPosition_ = plannedPosition_;
    writtenRotation_ = plannedRotation_;
    writtenVersion_ = transform().worldVersion();
}

}  // namespace eng
