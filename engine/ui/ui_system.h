#pragma once
#include <memory>

#include "engine/scene/scene_system.h"

namespace eng {
class RenderSystem;
}

namespace eng::ui {

class UiDrawing;

// Draws the interface over the renderer's picture in the overlay phase of
// every frame the renderer drew, from the frame's one layout (FrameLayout).
// It lives with its renderer and the renderer's context (see ScreenDrawing);
// headless runs draw the interface only into their screenshots
// (drawInterfaceOver).
class UiSystem final : public SceneSystem {
  public:
    explicit UiSystem(RenderSystem& renderer);
    // With the renderer's context still current.
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void endOfFrame() override;

  private:
    RenderSystem& renderer_;
    std::unique_ptr<UiDrawing> drawing_;  // made on the first frame drawn
};

}  // namespace eng::ui
