#pragma once
#include "engine/scene/component.h"

namespace Quillmoor {

class MaterialProperties;

// Physics defaults of an object tree and the material it is made of.
class PhysicsProperties : public eng::Component {
    QM_COMPONENT(PhysicsProperties)
  public:
    const Quillmoor::MaterialProperties* MaterialProperties = nullptr;
    bool IsProjectile = false;

    void onCreated() override;
};

}  // namespace Quillmoor
