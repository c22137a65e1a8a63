#include "engine/physics/box2d/contact_buffer.h"

#include "engine/physics/box2d/convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace eng::detail {
namespace {

Collider* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

ContactEvent makeEvent(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ContactEvent e;
    e.a = colliderOf(fa);
    e.b = colliderOf(fb);
    bool trigger = fa->IsSensor() || fb->IsSensor();
    using K = ContactEvent::Kind;
    e.kind = trigger ? (begin ? K::TriggerEnter : K::TriggerExit) : (begin ? K::Begin : K::End);
    if (trigger) return e;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    e.count = begin ? contact->GetManifold()->pointCount : 0;
    for (int i = 0; i < e.count; ++i)
        e.points[i] = {fromB2(wm.points[i]), fromB2(wm.normal), wm.separations[i], 0, 0};
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    if (e.count > 0) {
        b2Vec2 p = wm.points[0];
        e.relativeVelocity =
            fromB2(ba->GetLinearVelocityFromWorldPoint(p) - bb->GetLinearVelocityFromWorldPoint(p));
    } else {
        e.relativeVelocity = fromB2(ba->GetLinearVelocity() - bb->GetLinearVelocity());
    }
    e.velocityA = fromB2(ba->GetLinearVelocity());
    e.velocityB = fromB2(bb->GetLinearVelocity());
    if (begin) e.contact = contact;
    return e;
}

// The event as seen from one side: normals toward it, its velocity first.
Collision viewFrom(const ContactEvent& e, Collider& self, Collider& other, bool selfIsA) {
    Collision c;
    c.collider = &self;
    c.otherCollider = &other;
    c.rigidBody = self.attachedRigidBody();
    c.otherRigidBody = other.attachedRigidBody();
    c.otherObject = c.otherRigidBody ? &c.otherRigidBody->gameObject() : &other.gameObject();
    c.contactCount = e.count;
    float sign = selfIsA ? -1.0f : 1.0f;
    for (int i = 0; i < e.count; ++i) {
        c.points[i] = e.points[i];
        c.points[i].normal = e.points[i].normal * sign;
    }
    c.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
    c.velocity = selfIsA ? e.velocityA : e.velocityB;
    c.otherVelocity = selfIsA ? e.velocityB : e.velocityA;
    return c;
}

bool reachable(const GameObject& obj) {
    return obj.activeInHierarchy() && !obj.destroyRequested();
}

template <class Fn>
void callComponents(GameObject& obj, const char* what, Fn&& fn) {
    Ref<GameObject> alive(&obj);
    const auto& components = obj.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->isActiveAndEnabled()) continue;
        Scene::safeCall(*c, what, [&] { fn(*c); });
        if (!alive) return;
    }
}

// The collider's object, then its body's object when that is another one.
template <class Fn>
void notify(Collider& self, const char* what, Fn&& fn) {
    GameObject& obj = self.gameObject();
    RigidBody* body = self.attachedRigidBody();
    Ref<GameObject> bodyObject(body ? &body->gameObject() : nullptr);
    if (reachable(obj)) callComponents(obj, what, fn);
    if (GameObject* b = bodyObject.get(); b && b != &obj && reachable(*b))
        callComponents(*b, what, fn);
}

}  // namespace

ContactBuffer::Pair ContactBuffer::pairOf(b2Contact* contact) {
    const void* a = colliderOf(contact->GetFixtureA());
    const void* b = colliderOf(contact->GetFixtureB());
    return a < b ? Pair{a, b} : Pair{b, a};
}

void ContactBuffer::BeginContact(b2Contact* contact) {
    if (++touching_[pairOf(contact)] == 1) events_.push_back(makeEvent(contact, true));
}

void ContactBuffer::EndContact(b2Contact* contact) {
    auto it = touching_.find(pairOf(contact));
    if (it != touching_.end() && --it->second > 0) return;
    if (it != touching_.end()) touching_.erase(it);
    events_.push_back(makeEvent(contact, false));
}

void ContactBuffer::readImpulses() {
    // Contacts only die outside Collide, so every begin of this step is alive.
    for (ContactEvent& e : events_) {
        if (!e.contact) continue;
        const b2Manifold* m = e.contact->GetManifold();
        for (int i = 0; i < e.count && i < m->pointCount; ++i) {
            e.points[i].normalImpulse = m->points[i].normalImpulse;
            e.points[i].tangentImpulse = m->points[i].tangentImpulse;
        }
        e.contact = nullptr;
    }
}

void ContactBuffer::deliver() {
    delivering_.swap(events_);
    using K = ContactEvent::Kind;
    for (const ContactEvent& e : delivering_) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        Ref<Collider> keepB(b);
        switch (e.kind) {
            case K::Begin: {
                Collision ca = viewFrom(e, *a, *b, true);
                Collision cb = viewFrom(e, *b, *a, false);
                notify(*a, "contact begin", [&](Component& c) { c.onContactBegin(ca); });
                if (keepB && e.a)
                    notify(*b, "contact begin", [&](Component& c) { c.onContactBegin(cb); });
                break;
            }
            case K::End: {
                Collision ca = viewFrom(e, *a, *b, true);
                Collision cb = viewFrom(e, *b, *a, false);
                notify(*a, "contact end", [&](Component& c) { c.onContactEnd(ca); });
                if (keepB && e.a)
                    notify(*b, "contact end", [&](Component& c) { c.onContactEnd(cb); });
                break;
            }
            case K::TriggerEnter:
                notify(*a, "trigger enter", [&](Component& c) { c.onTriggerEnter(*b); });
                if (keepB && e.a)
                    notify(*b, "trigger enter", [&](Component& c) { c.onTriggerEnter(*a); });
                break;
            case K::TriggerExit:
                notify(*a, "trigger exit", [&](Component& c) { c.onTriggerExit(*b); });
                if (keepB && e.a)
                    notify(*b, "trigger exit", [&](Component& c) { c.onTriggerExit(*a); });
                break;
        }
    }
    delivering_.clear();
}

}  // namespace eng::detail
