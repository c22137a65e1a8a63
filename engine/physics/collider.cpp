#include "engine/physics/collider.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/physics/box2d/convert.h"
#include "engine/physics/box2d/geometry.h"
#include "engine/physics/box2d/shape_sink.h"
#include "engine/physics/box2d/world_impl.h"
#include "engine/physics/physics_limits.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"

namespace eng {

using detail::fromB2;
using detail::toB2;

QM_COMPONENT_TYPE(Collider, ExecutionOrder::Default,
                  f.property("offset", &Collider::offset, &Collider::setOffset),
                  f.property("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger),
                  f.property("density", &Collider::density, &Collider::setDensity),
                  f.property("friction", &Collider::friction, &Collider::setFriction),
                  f.property("bounciness", &Collider::bounciness, &Collider::setBounciness),
                  f.property("ignoredColliders", &Collider::ignoredColliders,
                             &Collider::setIgnoredColliders));

namespace {
int clampLayer(int layer) {
    return std::clamp(layer, 0, 31);
}
Collider* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
}  // namespace

Collider::~Collider() = default;

void Collider::onEnabled() {
    transform().addPhysicsUser();
    world_ = &PhysicsWorld::of(scene()).impl();
    world_->addCollider(*this);
    for (const Ref<Collider>& r : std::exchange(pendingIgnoring_, {}))
        if (Collider* other = r.get(); other && other != this)
            world_->setPairIgnored(*this, *other, true);
}

std::vector<Ref<Collider>> Collider::ignoredColliders() const {
    // By place in the tree (roots by name, children in their order, then the
    // type), so that a rebuilt room lists them as the saved one did. Found
    // without building paths: every capture of a room asks each collider.
    struct Place {
        Collider* collider;
        std::uint32_t first, last;  // its objects in `chains`, root first
        std::uint32_t order;        // in ignoring_, for places alike
    };
    const std::vector<Ref<Collider>>& ignoring = ignoring_.empty() ? pendingIgnoring_ : ignoring_;
    std::vector<const Transform*> chains;
    chains.reserve(ignoring.size() * 6);
    std::vector<Place> places;
    places.reserve(ignoring.size());
    for (const Ref<Collider>& r : ignoring) {
        Collider* c = r.get();
        if (!c) continue;
        auto first = static_cast<std::uint32_t>(chains.size());
        for (const Transform* t = &c->transform(); t; t = t->parent()) chains.push_back(t);
        std::reverse(chains.begin() + first, chains.end());
        places.push_back({c, first, static_cast<std::uint32_t>(chains.size()),
                          static_cast<std::uint32_t>(places.size())});
    }
    std::sort(places.begin(), places.end(), [&chains](const Place& a, const Place& b) {
        std::uint32_t i = a.first, j = b.first;
        while (i < a.last && j < b.last && chains[i] == chains[j]) ++i, ++j;
        if (i < a.last && j < b.last) {
            const Transform* parent = chains[i]->parent();
            if (!parent) {
                int c = chains[i]->gameObject().name.compare(chains[j]->gameObject().name);
                return c ? c < 0 : a.order < b.order;
            }
            for (const Transform* child : parent->children())
                if (child == chains[i] || child == chains[j]) return child == chains[i];
        }
        if (i < a.last || j < b.last) return i == a.last;  // the one above first
        int c = a.collider->type().name().compare(b.collider->type().name());
        return c ? c < 0 : a.order < b.order;
    });
    std::vector<Ref<Collider>> out;
    out.reserve(places.size());
    for (const Place& p : places) out.push_back(p.collider);
    return out;
}

void Collider::setIgnoredColliders(std::vector<Ref<Collider>> others) {
    if (!world_) {
        pendingIgnoring_ = std::move(others);
        return;
    }
    for (const Ref<Collider>& r : others)
        if (Collider* other = r.get(); other && other != this)
            world_->setPairIgnored(*this, *other, true);
}

void Collider::onDisabled() {
    transform().removePhysicsUser();
    removeShapes();
    if (world_) world_->removeCollider(*this);
}

void Collider::onDestroyed() {
    if (!world_) return;
    for (const Ref<Collider>& r : ignoring_)
        if (Collider* other = r.get()) {
            world_->ignoredPairs.erase(detail::WorldImpl::pairKey(*this, *other));
            --other->ignoreCount_;
            std::erase(other->ignoring_, Ref<Collider>(this));
        }
    ignoring_.clear();
    ignoreCount_ = 0;
}

void Collider::shapeChanged() {
    if (world_ && index_ >= 0) world_->markDirty(*this);
}

void Collider::setOffset(Vec2 offset) {
    offset_ = offset;
    shapeChanged();
}
void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}
void Collider::setDensity(float density) {
    density_ = std::max(density, 0.0f);
    refreshMaterial();
}
void Collider::setFriction(float friction) {
    friction_ = std::max(friction, 0.0f);
    refreshMaterial();
}
void Collider::setBounciness(float bounciness) {
    bounciness_ = std::max(bounciness, 0.0f);
    refreshMaterial();
}

void Collider::refreshMaterial() {
    if (fixtures_.empty()) return;
    for (b2Fixture* f : fixtures_) {
        f->SetDensity(density_);
        f->SetFriction(friction_);
        f->SetRestitution(bounciness_);
    }
    // Touching contacts keep their mixed values until told.
    for (b2ContactEdge* e = hostBody()->GetContactList(); e; e = e->next)
        if (colliderOf(e->contact->GetFixtureA()) == this ||
            colliderOf(e->contact->GetFixtureB()) == this) {
            e->contact->ResetFriction();
            e->contact->ResetRestitution();
        }
    if (body_) world_->markMassDirty(*body_);
}

b2Body* Collider::hostBody() const {
    return body_ ? body_->body_ : ownBody_;
}

RigidBody* Collider::findBody() const {
    for (Transform* t = &transform(); t; t = t->parent())
        if (RigidBody* rb = t->gameObject().getComponent<RigidBody>(); rb && rb->body_) return rb;
    return nullptr;
}

RigidBody* Collider::attachedRigidBody() const {
    return dirty_ ? findBody() : body_;
}

namespace {
// Object space to the host body's frame, and a record of it to notice changes.
detail::ShapeSpace spaceOf(const Transform& t, const RigidBody* body, float pose[6]) {
    detail::ShapeSpace s;
    Vec3 scale = t.lossyScale();
    s.scale = {scale.x, scale.y};
    if (!body || &body->gameObject() == &t.gameObject()) {
        s.a = scale.x;
        s.d = scale.y;
        Vec2 p = t.position().xy();
        float own[6] = {p.x, p.y, t.rotation(), scale.x, scale.y, 0};
        std::copy(own, own + 6, pose);
        return s;
    }
    const Transform& host = body->transform();
    float angle = (t.rotation() - host.rotation()) * kDeg2Rad;
    float cs = std::cos(angle), sn = std::sin(angle);
    s.a = cs * scale.x;
    s.b = sn * scale.x;
    s.c = -sn * scale.y;
    s.d = cs * scale.y;
    s.t = rotate(t.position().xy() - host.position().xy(), -host.rotation());
    float rel[6] = {s.a, s.b, s.c, s.d, s.t.x, s.t.y};
    std::copy(rel, rel + 6, pose);
    return s;
}
}  // namespace

void Collider::rebuild() {
    RigidBody* body = findBody();
    if (b2Body* host = hostBody())
        for (b2Fixture* f : fixtures_) host->DestroyFixture(f);
    fixtures_.clear();
    if (body != body_) {
        if (body_) {
            std::erase(body_->colliders_, this);
            world_->markMassDirty(*body_);
        }
        body_ = body;
        if (body_) body_->colliders_.push_back(this);
    }
    if (body_ && ownBody_) {
        world_->world.DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    const Transform& t = transform();
    const Transform* top = &t;
    while (top->parent()) top = top->parent();
    if (!body_) placeOwnBody(t);
    layer_ = clampLayer(gameObject().layer);
    detail::ShapeSpace space = spaceOf(t, body_, builtPose_);
    b2FixtureDef material;
    material.density = density_;
    material.friction = friction_;
    material.restitution = bounciness_;
    material.isSensor = isTrigger_;
    material.userData.pointer = reinterpret_cast<uintptr_t>(this);
    detail::markTree(material.filter, top->gameObject());
    detail::ShapeSink sink(*hostBody(), material, fixtures_);
    buildShapes(sink, space);
    world_->proxyTrees.proxiesMade();
    builtVersion_ = t.worldVersion();
    if (body_) world_->markMassDirty(*body_);
}

// A collider without a RigidBody stands in a static body at its transform.
void Collider::placeOwnBody(const Transform& t) {
    std::optional<Vec2> held = PhysicsLimits::point(t.position().xy());
    float angle = t.rotation() * kDeg2Rad;
    if (!held || !std::isfinite(angle)) {
        held = Vec2{};
        angle = 0;
    }
    Vec2 p = *held;
    if (ownBody_) {
        ownBody_->SetTransform(toB2(p), angle);
        return;
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = toB2(p);
    def.angle = angle;
    ownBody_ = world_->world.CreateBody(&def);
}

void Collider::removeShapes() {
    if (b2Body* host = hostBody())
        for (b2Fixture* f : fixtures_) host->DestroyFixture(f);
    fixtures_.clear();
    if (body_) {
        std::erase(body_->colliders_, this);
        world_->markMassDirty(*body_);
        body_ = nullptr;
    }
    if (ownBody_) {
        world_->world.DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
}

void Collider::forgetShapes() {
    fixtures_.clear();
    body_ = nullptr;
}

void Collider::pollLayer() {
    int layer = clampLayer(gameObject().layer);
    if (layer != layer_) {
        layer_ = layer;
        world_->refilter(*this);
    }
}

void Collider::pollTransform() {
    pollLayer();
    if (dirty_ || (body_ && &body_->gameObject() == &gameObject())) return;
    const Transform& t = transform();
    if (t.worldVersion() == builtVersion_) return;
    builtVersion_ = t.worldVersion();
    float pose[6];
    spaceOf(t, body_, pose);
    auto near = [&](int i) { return std::fabs(pose[i] - builtPose_[i]) <= 1e-5f; };
    if (body_) {
        for (int i = 0; i < 6; ++i)
            if (!near(i)) return world_->markDirty(*this);
        return;
    }
    if (!near(3) || !near(4)) return world_->markDirty(*this);
    std::optional<Vec2> held = PhysicsLimits::point({pose[0], pose[1]});
    if (held && std::isfinite(pose[2]) &&
        (!near(0) || !near(1) || std::fabs(pose[2] - builtPose_[2]) > 1e-3f)) {
        ownBody_->SetTransform(toB2(*held), pose[2] * kDeg2Rad);
        std::copy(pose, pose + 6, builtPose_);
    }
}

// --- queries -----------------------------------------------------------------

Rect Collider::bounds() const {
    if (world_) world_->prepare();
    Vec2 lo = transform().position().xy(), hi = lo;
    if (fixtures_.empty()) return Rect::fromMinMax(lo, hi);
    const b2Transform& xf = hostBody()->GetTransform();
    bool first = true;
    for (b2Fixture* f : fixtures_)
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, xf, i);
            Vec2 a = fromB2(box.lowerBound), b = fromB2(box.upperBound);
            lo = first ? a : Vec2{std::min(lo.x, a.x), std::min(lo.y, a.y)};
            hi = first ? b : Vec2{std::max(hi.x, b.x), std::max(hi.y, b.y)};
            first = false;
        }
    return Rect::fromMinMax(lo, hi);
}

bool Collider::overlapPoint(Vec2 p) const {
    if (!PhysicsLimits::finite(p)) return false;
    if (world_) world_->prepare();
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(toB2(p))) return true;
    return false;
}

Vec2 Collider::closestPoint(Vec2 p) const {
    if (!PhysicsLimits::finite(p)) return p;
    if (world_) world_->prepare();
    return detail::closestPoint(fixtures_, p);
}

ColliderDistance Collider::distance(Ref<Collider> other) const {
    Collider* o = other.get();
    if (!o || !world_) return {};
    world_->prepare();
    return detail::distance(fixtures_, o->fixtures_);
}

bool Collider::isTouching(Ref<Collider> other) const {
    Collider* o = other.get();
    b2Body* host = hostBody();
    if (!o || !host) return false;
    for (b2ContactEdge* e = host->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        if (!c->IsTouching()) continue;
        Collider* a = colliderOf(c->GetFixtureA());
        Collider* b = colliderOf(c->GetFixtureB());
        if ((a == this && b == o) || (a == o && b == this)) return true;
    }
    return false;
}

bool Collider::isTouchingLayers(unsigned layerMask) const {
    b2Body* host = hostBody();
    if (!host) return false;
    for (b2ContactEdge* e = host->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        if (!c->IsTouching()) continue;
        Collider* a = colliderOf(c->GetFixtureA());
        Collider* b = colliderOf(c->GetFixtureB());
        if (a != this && b != this) continue;
        Collider* other = a == this ? b : a;
        if ((layerMask >> clampLayer(other->gameObject().layer)) & 1u) return true;
    }
    return false;
}

std::vector<ContactPoint> Collider::contacts() const {
    std::vector<ContactPoint> out;
    b2Body* host = hostBody();
    if (!host) return out;
    for (b2ContactEdge* e = host->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        if (!c->IsTouching() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())
            continue;
        bool mineA = colliderOf(c->GetFixtureA()) == this;
        if (!mineA && colliderOf(c->GetFixtureB()) != this) continue;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        const b2Manifold* m = c->GetManifold();
        float sign = mineA ? -1.0f : 1.0f;
        for (int i = 0; i < m->pointCount; ++i)
            out.push_back({fromB2(wm.points[i]), fromB2(wm.normal) * sign, wm.separations[i],
                           m->points[i].normalImpulse, m->points[i].tangentImpulse});
    }
    return out;
}

}  // namespace eng
