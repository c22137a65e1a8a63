#pragma once
#include "engine/math/vec.h"

namespace eng::ui {

// The screen the user interface is laid out on, and the view of the world
// camera that world-space canvases are placed through. The window sets them
// every frame; without a window they keep the headless defaults (1920 x 1080,
// a view of half-height 5 centred on the origin).
class Screen {
  public:
    static Vec2 size() { return size_; }
    static void setSize(Vec2 pixels) { size_ = pixels; }
    static void setWorldView(Vec2 center, float halfHeight) {
        viewCenter_ = center;
        viewHalfHeight_ = halfHeight > 0 ? halfHeight : 1;
    }
    static float pixelsPerWorldUnit() { return size_.y / (2 * viewHalfHeight_); }
    static Vec2 worldToScreen(Vec2 world) {
        Vec2 d = (world - viewCenter_) * pixelsPerWorldUnit();
        return {size_.x / 2 + d.x, size_.y / 2 - d.y};
    }
    static Vec2 screenToWorld(Vec2 screen) {
        Vec2 d{screen.x - size_.x / 2, size_.y / 2 - screen.y};
        return viewCenter_ + d / pixelsPerWorldUnit();
    }

  private:
    static inline Vec2 size_{1920, 1080};
    static inline Vec2 viewCenter_{0, 0};
    static inline float viewHalfHeight_ = 5;
};

}  // namespace eng::ui
