#pragma once
#include <memory>
#include <string>

#include "engine/math/vec.h"

namespace eng {

struct WindowOptions {
    std::string title = "Quillmoor";
    int width = 1280, height = 720;  // in window points
    bool fullscreen = false;
    bool vsync = true;
    int samples = 4;  // multisampling of the framebuffer; falls back to none
};

// The desktop window with its OpenGL 3.3 core context. Its events go into
// the engine's InputState; F11 switches fullscreen. Screen keeps the size of
// the drawable area in pixels, which differs from the window's size in
// points on high-density displays.
class Window {
  public:
    // Throws std::runtime_error when no window or context can be made.
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Moves the platform's events into the input state; false once the user
    // asked to close the window.
    bool pollEvents();
    // Shows what was drawn.
    void present();

    void setFullscreen(bool on);
    bool fullscreen() const;
    void setVsync(bool on);
    Vec2 sizeInPoints() const;
    Vec2 drawableSize() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
