#include "core/audio/sound_on_collision.h"

#include "core/audio/audio.h"
#include "core/services/material_properties.h"
#include "core/services/physics_properties.h"
#include "core/settings/settings.h"
#include "engine/audio/audio_fields.h"

namespace Quillmoor {

void SoundOnCollision::onCreated() {
    auto* properties = getComponent<PhysicsProperties>();
    if (properties && properties->MaterialProperties)
        _collisionSounds = properties->MaterialProperties->CollisionSounds;
}

void SoundOnCollision::onContactBegin(const eng::Collision& collision) {
    ImpactListener::onContactBegin(collision);
    PlayImpactSound();
}

void SoundOnCollision::PlayImpactSound() {
    if (!Audio::Instance || _collisionSounds.empty()) return;
    float volume =
        eng::clamp01(_sqrMagnitude / Settings::VelocitySqrMagnitudeCapForTheLoudestVolume);
    Audio::Instance->MakeRandomlyPickedSound(_collisionSounds, _closestPoint, &gameObject(), volume,
                                             AudioSourcePriority::Collision, false);
}

QM_COMPONENT_TYPE(SoundOnCollision, eng::ExecutionOrder::Default,
                  f.base<ImpactListener>()("_collisionSounds",
                                           &SoundOnCollision::_collisionSounds));

}  // namespace Quillmoor
