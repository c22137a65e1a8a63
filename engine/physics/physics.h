#pragma once
#include <vector>

#include "engine/math/vec.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/layers.h"

namespace eng {

// The first thing a ray met. Reads false when it met nothing.
struct RaycastHit {
    Ref<Collider> collider;
    Ref<RigidBody> rigidBody;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;  // of the ray's length
    explicit operator bool() const { return static_cast<bool>(collider); }
};

// World-wide settings and queries of the current scene's physics. Without a
// running scene the queries find nothing and the settings keep their defaults.
// Queries skip triggers unless queriesHitTriggers is on; a collider that is
// gone counts as none.
class Physics {
  public:
    static void setGravity(Vec2 g);
    static Vec2 gravity();
    static void setQueriesHitTriggers(bool hit);
    static bool queriesHitTriggers();

    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool getIgnoreLayerCollision(int layerA, int layerB);
    static void ignoreCollision(Ref<Collider> a, Ref<Collider> b, bool ignore = true);
    static bool getIgnoreCollision(Ref<Collider> a, Ref<Collider> b);
    static void ignoreCollision(Collider& a, Collider& b, bool ignore = true) {
        ignoreCollision(Ref<Collider>(&a), Ref<Collider>(&b), ignore);
    }
    static bool getIgnoreCollision(Collider& a, Collider& b) {
        return getIgnoreCollision(Ref<Collider>(&a), Ref<Collider>(&b));
    }

    static RaycastHit raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                              unsigned layerMask = Layers::kAll);
    // Every hit along the ray, nearest first, one per collider.
    static std::vector<RaycastHit> raycastAll(Vec2 origin, Vec2 direction,
                                              float distance = kInfinity,
                                              unsigned layerMask = Layers::kAll);
    static Collider* overlapPoint(Vec2 point, unsigned layerMask = Layers::kAll);
    static std::vector<Collider*> overlapPointAll(Vec2 point, unsigned layerMask = Layers::kAll);
    static std::vector<Collider*> overlapCircleAll(Vec2 center, float radius,
                                                   unsigned layerMask = Layers::kAll);
    static std::vector<Collider*> overlapBoxAll(Vec2 center, Vec2 size, float angleDegrees,
                                                unsigned layerMask = Layers::kAll);
    static std::vector<Collider*> overlapCollider(Ref<Collider> collider,
                                                  unsigned layerMask = Layers::kAll);
    // The point of the collider nearest to `point`; `point` itself when inside.
    static Vec2 closestPoint(Vec2 point, Ref<Collider> collider);
    static ColliderDistance distance(Ref<Collider> a, Ref<Collider> b);
    static Vec2 closestPoint(Vec2 point, Collider& collider) {
        return closestPoint(point, Ref<Collider>(&collider));
    }
    static ColliderDistance distance(Collider& a, Collider& b) {
        return distance(Ref<Collider>(&a), Ref<Collider>(&b));
    }
};

}  // namespace eng
