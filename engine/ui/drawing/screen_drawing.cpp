#include "engine/ui/screen_drawing.h"

#include "engine/scene/scene.h"

namespace eng::ui {

ScreenDrawing::ScreenDrawing(RenderSystemOptions options)
    : renderer_(std::move(options)), overlay_(renderer_) {}

ScreenDrawing::~ScreenDrawing() {
    leaveFrame();
}

void ScreenDrawing::joinFrame(Scene& scene) {
    leaveFrame();
    scene_ = &scene;
    scene.addSystem(&renderer_);
    scene.addSystem(&overlay_);
}

void ScreenDrawing::leaveFrame() {
    if (!scene_) return;
    scene_->removeSystem(&renderer_);
    scene_->removeSystem(&overlay_);
    scene_ = nullptr;
}

}  // namespace eng::ui
