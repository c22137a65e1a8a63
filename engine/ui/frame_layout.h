#pragma once
#include <memory>

#include "engine/ui/ui_frame.h"

namespace eng::ui {

// The interface laid out once a frame, shared by drawing and event routing.
// A drawn frame lays it out in its overlay phase, after everything else the
// frame did, and the next frame's pointers are routed through that same
// layout: a press lands on what the picture showed. A frame that draws
// nothing (a headless run) lays it out when its routing first asks.
class FrameLayout {
  public:
    // The layout the last frame's picture was drawn from, while it still
    // stands for the screen; otherwise laid out now.
    static std::shared_ptr<const UiFrame> forEvents();
    // Lays the interface out now for this frame's picture.
    static std::shared_ptr<const UiFrame> forDrawing();
    // A canvas came or went: the next ask lays out again.
    static void forget();
};

}  // namespace eng::ui
