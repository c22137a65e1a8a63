#pragma once
#include <vector>

#include "effects/blood/blood_source.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"

#include "engine/render/particle_system.h"

namespace Quillmoor {

// The emitter of a bleeding wound: it bleeds while its body part (the blood
// source above it) has blood left, and falls with the world's gravity.
class Blood : public eng::Component {
    QM_COMPONENT(Blood)
  public:
    std::vector<eng::TemplateRef> _splats;
    std::vector<eng::ParticleCollisionEvent> _collisionEvents;
    eng::Ref<eng::ParticleSystem> _particleSystem;
    eng::Ref<BloodSource> _bodyPart;

    // Re-reads the gravity setting.
    void UpdateGravity();

    void onCreated() override;
    void onFirstFrame() override;
    void onLateUpdate() override;
    // Drops that hit a splatter stain it, one stain per call at most.
    void onParticleCollision(eng::GameObject& other) override;
};

}  // namespace Quillmoor
