#pragma once
#include "engine/scene/event.h"

namespace Quillmoor {

// The end of something the user did to the room: placed from the catalogue,
// let go of what was grabbed, built, pulled out, cleared. The tools say so
// here; the room history (creations/rooms) takes a step of undo from it.
struct UserAction {
    static void Finished() { OnFinished.raise(); }
    static inline eng::Event OnFinished;
};

}  // namespace Quillmoor
