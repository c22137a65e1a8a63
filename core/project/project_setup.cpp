#include "core/project/project_setup.h"

#include "engine/physics/particle_collisions.h"
#include "engine/scene/layers.h"

namespace Quillmoor {

void applyProjectSetup() {
    eng::Layers::define(
        {"Default", "Ignore Raycast", "UI", "Environment", "Garbage", "Water Collide"});
    eng::usePhysicsForParticleCollisions();
}

}  // namespace Quillmoor
