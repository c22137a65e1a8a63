#pragma once
#include <memory>
#include <string>

namespace eng {

// An OpenGL 3.3 core context with no display, for headless runs: SDL's
// offscreen video driver first (Mesa gives it a real context), then EGL
// without a surface. QM_HEADLESS_GL=egl skips the first.
class OffscreenContext {
  public:
    // nullptr, with the reason in `error`, when neither can be made.
    static std::unique_ptr<OffscreenContext> create(std::string* error = nullptr);
    virtual ~OffscreenContext() = default;
    virtual const char* kind() const = 0;
};

}  // namespace eng
