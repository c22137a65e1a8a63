#pragma once

namespace eng {

// The size of what the game draws into, in pixels: the window's drawable
// area, or the offscreen picture of a headless run (1280 x 720 unless set).
class Screen {
  public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void setSize(int width, int height);
    // Drawable pixels per window point (2 on a high-density display).
    static float pixelDensity() { return density_; }
    static void setPixelDensity(float density) { density_ = density > 0 ? density : 1; }

  private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline float density_ = 1;
};

}  // namespace eng
