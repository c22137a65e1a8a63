#include "effects/blood/destroy_when_particles_done.h"

#include "engine/render/particle_system.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(DestroyWhenParticlesDone, eng::ExecutionOrder::Default,
                  f("_particleSystems", &DestroyWhenParticlesDone::_particleSystems));

void DestroyWhenParticlesDone::onCreated() {
    _particleSystems.clear();
    for (eng::ParticleSystem* p : gameObject().getComponentsInChildren<eng::ParticleSystem>(true))
        _particleSystems.push_back(p);
}

void DestroyWhenParticlesDone::onLateUpdate() {
    for (const auto& ref : _particleSystems)
        if (eng::ParticleSystem* p = ref.get(); p && p->isPlaying()) return;
    scene().destroy(&gameObject());
}

}  // namespace Quillmoor
