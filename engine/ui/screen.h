#pragma once
#include "engine/math/vec.h"

namespace eng::ui {

// The screen as the interface sees it: the engine's screen in pixels, but
// with y growing downwards from the top-left corner; and the world camera
// that world-space canvases are placed through (the main camera, or, with
// none, a view set here: half-height 5 about the origin unless told).
class Screen {
  public:
    static Vec2 size();
    static void setSize(Vec2 pixels);
    // Converts the engine's screen points (origin bottom left) and back.
    static Vec2 fromEngine(Vec2 enginePoint);

    static void setWorldView(Vec2 center, float halfHeight);
    static Vec2 worldToScreen(Vec2 world);
    static float pixelsPerWorldUnit();
};

}  // namespace eng::ui
