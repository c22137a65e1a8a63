#pragma once
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace eng {
class Scene;
}

namespace eng::ui {

// What draws a window's picture every frame: the renderer draws the world in
// the render phase and the interface goes over it in the overlay phase. Made
// with the window's OpenGL context current and before the scene loads (the
// catalogue draws its previews while it loads); from joinFrame on it draws
// the scene's frames, until it is destroyed.
class ScreenDrawing {
  public:
    // Throws std::runtime_error as the renderer does.
    explicit ScreenDrawing(RenderSystemOptions options = {});
    // Leaves the scene's frame, which must still be there.
    ~ScreenDrawing();
    ScreenDrawing(const ScreenDrawing&) = delete;
    ScreenDrawing& operator=(const ScreenDrawing&) = delete;

    void joinFrame(Scene& scene);
    RenderSystem& renderer() { return renderer_; }

  private:
    void leaveFrame();

    RenderSystem renderer_;
    UiSystem overlay_;
    Scene* scene_ = nullptr;
};

}  // namespace eng::ui
