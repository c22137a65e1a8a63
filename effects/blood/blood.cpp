#include "effects/blood/blood.h"

#include "core/settings/settings.h"
#include "engine/render/particle_system.h"
#include "engine/scene/fields.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(Blood, eng::ExecutionOrder::Default, f("_splats", &Blood::_splats);
                  f("_particleSystem", &Blood::_particleSystem); f("_bodyPart", &Blood::_bodyPart));

void Blood::onCreated() {
    _particleSystem = getComponent<eng::ParticleSystem>();
    _bodyPart = gameObject().getComponentInParent<BloodSource>();
}

void Blood::onFirstFrame() {
    UpdateGravity();
}

// 1 at the default gravity of -10; drops fall upward when gravity does.
void Blood::UpdateGravity() {
    if (eng::ParticleSystem* emitter = _particleSystem.get())
        emitter->gravityModifier = Settings::Gravity / -10.0f;
}

void Blood::onLateUpdate() {
    BloodSource* part = _bodyPart.get();
    eng::ParticleSystem* emitter = _particleSystem.get();
    if (!part || !emitter) return;
    if (part->BloodLeft() <= 0)
        emitter->stop();
    else if (!emitter->isPlaying())
        emitter->play();
}

}  // namespace Quillmoor
