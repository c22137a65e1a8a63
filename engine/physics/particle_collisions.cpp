#include "engine/physics/particle_collisions.h"

#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"

namespace eng {

void usePhysicsForParticleCollisions() {
    ParticleSystem::setCollisionQuery(
        [](const ParticleCollisionQuery& q) -> std::optional<ParticleHit> {
            Vec2 path = q.to - q.from;
            float length = path.magnitude();
            if (length <= 0) return std::nullopt;
            // The ray reaches one radius further, so the particle's rim touches first.
            RaycastHit hit =
                Physics::raycast(q.from, path / length, length + q.radius, q.layerMask);
            if (!hit) return std::nullopt;
            Collider* collider = hit.collider.get();
            return ParticleHit{hit.point, hit.normal, &collider->gameObject(),
                               Ref<Component>(collider)};
        });
}

}  // namespace eng
