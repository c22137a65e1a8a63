// Turning a character around.
#include "core/services/extension_methods.h"
#include "engine/scene/game_object.h"
#include "ragdoll/body_part.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {

// Mirroring the lowest torso segment still on mirrors everything that hangs
// from it; the joints then need mirrored limits to match.
void Stickman::Flip() {
    eng::Transform* torso = GetTorsoTransformThatIsNotTornOff();
    if (!torso) return;
    IsTurnedToLeft = !IsTurnedToLeft;
    ExtensionMethods::Flip(*torso);
    if (eng::GameObject* pose = _pose.get()) ExtensionMethods::Flip(pose->transform());
    for (const auto& part : ConnectedBodyParts)
        if (BodyPart* p = part.get()) p->FlipJoint();
    // Held items are mirrored back to the new facing by the hands, once hands hold items.
}

}  // namespace Quillmoor
