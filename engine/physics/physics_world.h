#pragma once
#include <memory>
#include <vector>

#include "engine/math/vec.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_system.h"

namespace eng {

class Scene;
class Transform;
struct RaycastHit;

namespace detail {
struct WorldImpl;
}

// The simulation of one scene: bodies, colliders and joints of its objects,
// stepped by the scene's fixed physics steps. Created on first use and owned by
// its scene. Queries see the world as it will be at the start of the next step.
class PhysicsWorld final : public SceneSystem {
  public:
    static PhysicsWorld& of(Scene& scene);
    // The world of Scene::current(), created if needed; null without a scene.
    static PhysicsWorld* current();
    ~PhysicsWorld() override;

    Scene& scene() const;

    void setGravity(Vec2 gravity);
    Vec2 gravity() const;
    void setSolverIterations(int velocityIterations, int positionIterations);
    int positionIterations() const;
    bool queriesHitTriggers = false;
    // A ray that starts inside a collider hits it at its origin.
    bool queriesStartInColliders = true;

    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool getIgnoreLayerCollision(int layerA, int layerB) const;
    void ignoreCollision(Ref<Collider> a, Ref<Collider> b, bool ignore = true);
    bool getIgnoreCollision(Ref<Collider> a, Ref<Collider> b) const;

    // With `skip`, the ray passes through the colliders of that object and its
    // descendants (a character's own parts) without testing their shapes.
    RaycastHit raycast(Vec2 origin, Vec2 direction, float distance, unsigned layerMask,
                       const Transform* skip = nullptr);
    std::vector<RaycastHit> raycastAll(Vec2 origin, Vec2 direction, float distance,
                                       unsigned layerMask, const Transform* skip = nullptr);
    Collider* overlapPoint(Vec2 point, unsigned layerMask);
    std::vector<Collider*> overlapPointAll(Vec2 point, unsigned layerMask);
    std::vector<Collider*> overlapCircleAll(Vec2 center, float radius, unsigned layerMask);
    std::vector<Collider*> overlapBoxAll(Vec2 center, Vec2 size, float angleDegrees,
                                         unsigned layerMask);
    // Colliders overlapping the shapes of `collider`, not counting itself.
    std::vector<Collider*> overlapCollider(Ref<Collider> collider, unsigned layerMask);
    Vec2 closestPoint(Vec2 point, Ref<Collider> collider);
    ColliderDistance distance(Ref<Collider> a, Ref<Collider> b);

    // SceneSystem
    void physicsStep(float dt) override;
    void settle() override;
    void afterPhysicsSteps(float alpha) override;
    void objectReparented(GameObject& object) override;

    // The simulation itself, for the physics components.
    detail::WorldImpl& impl() { return *impl_; }

  private:
    explicit PhysicsWorld(Scene& scene);
    std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace eng
