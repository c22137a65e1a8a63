#pragma once
#include "engine/scene/component.h"

namespace Quillmoor {

// Keeps its object upright in the world whatever its parent does (a label
// over a tumbling body).
class ForceRotationIdentity : public eng::Component {
    QM_COMPONENT(ForceRotationIdentity)
  public:
    void onLateUpdate() override;
};

}  // namespace Quillmoor
