// Turning a character around.
#include "core/services/extension_methods.h"
#include "engine/scene/game_object.h"
#include "ragdoll/body_part.h"
#include "ragdoll/hands/arm.h"
#include "ragdoll/hands/hand.h"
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
    for (const auto& ref : Arms)
        if (Arm* arm = ref.get())
            if (Hand* hand = arm->Hand.get(); hand && hand->Handheld) hand->FlipItem();
}

}  // namespace Quillmoor
