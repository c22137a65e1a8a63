#pragma once
#include <vector>

#include "engine/ui/event_system.h"

namespace eng {
class InputState;
}

namespace eng::ui {

// This frame's pointers from the engine's input state, in the interface's
// screen coordinates: the mouse (except on touch platforms, where it only
// echoes the fingers) and every finger still on the screen or lifting now.
// A click that began and ended within the frame becomes a press and a
// release, in that order. Cancelled fingers are left out, which cancels them.
std::vector<PointerSample> pointersOf(const InputState& input);

}  // namespace eng::ui
