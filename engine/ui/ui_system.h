#pragma once
#include <memory>

#include "engine/scene/scene_system.h"

namespace eng {
class Scene;
}

namespace eng::ui {

class UiDrawing;

// Draws the interface over the renderer's picture at the end of every frame
// of a window. It must come after the renderer among the scene's systems; the
// event system keeps it last (see keepLast). Headless runs draw the interface
// only into their screenshots (drawInterfaceOver).
class UiSystem : public SceneSystem {
  public:
    static UiSystem& instance();
    ~UiSystem() override;

    // Makes the system the scene's last, whatever was attached since.
    static void keepLast(Scene& scene);
    void endOfFrame() override;

  private:
    std::unique_ptr<UiDrawing> drawing_;
};

}  // namespace eng::ui
