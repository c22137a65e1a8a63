#pragma once
#include <vector>

#include "core/services/impact_listener.h"

namespace eng {
class AudioClip;
}

namespace Quillmoor {

// Plays one of its object's material sounds on each impact, louder the harder
// the impact.
class SoundOnCollision : public ImpactListener {
    QM_COMPONENT(SoundOnCollision)
  public:
    std::vector<const eng::AudioClip*> _collisionSounds;

    void onCreated() override;
    void onContactBegin(const eng::Collision& collision) override;

    // Plays the sound of the last recorded impact.
    void PlayImpactSound();
};

}  // namespace Quillmoor
