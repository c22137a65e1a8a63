#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class ParticleSystem;
}

namespace Quillmoor {

// Removes a one-shot effect once all of its particle systems have finished.
class DestroyWhenParticlesDone : public eng::Component {
    QM_COMPONENT(DestroyWhenParticlesDone)
  public:
    std::vector<eng::Ref<eng::ParticleSystem>> _particleSystems;

    void onCreated() override;
    void onLateUpdate() override;
};

}  // namespace Quillmoor
