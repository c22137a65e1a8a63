#pragma once
#include "ragdoll/stickman.h"

namespace Quillmoor {

// Held up by the pointer grabber or by another character's hand.
inline bool IsHeldBySomeone(const Stickman& stickman) {
    return stickman.IsGrabbedByTool || !stickman.StickmansGrabbedBy.empty();
}

}  // namespace Quillmoor
