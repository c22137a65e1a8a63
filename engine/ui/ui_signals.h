#pragma once
#include "engine/scene/event.h"

namespace eng {

// Notifications the UI toolkit raises for the game.
struct UiSignals {
    // The primary pointer button went down on a button this frame.
    static inline Event ButtonPressed;
};

}  // namespace eng
