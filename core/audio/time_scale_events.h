#pragma once
#include "engine/scene/event.h"

namespace Quillmoor {

// Raised by whatever changes the game's time scale (the time tool), after the
// change, so that sounds can follow slow motion.
struct TimeScaleEvents {
    static inline eng::Event OnTimeScaleChanged;
};

}  // namespace Quillmoor
