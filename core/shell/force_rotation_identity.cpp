#include "core/shell/force_rotation_identity.h"

#include "engine/scene/fields.h"
#include "engine/scene/transform.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(ForceRotationIdentity, eng::ExecutionOrder::Default, );

void ForceRotationIdentity::onLateUpdate() {
    transform().setRotation(0);
}

}  // namespace Quillmoor
