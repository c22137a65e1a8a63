#include "engine/ui/ui_system.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_drawing.h"

namespace eng::ui {

UiSystem& UiSystem::instance() {
    static UiSystem system;
    return system;
}

UiSystem::~UiSystem() = default;

void UiSystem::keepLast(Scene& scene) {
    scene.removeSystem(&instance());
    scene.addSystem(&instance());
}

void UiSystem::endOfFrame() {
    // Only a window's renderer draws every frame; there is nothing to draw over otherwise.
    if (Platform::headless() || !RenderSystem::active() || !SDL_GL_GetCurrentContext()) return;
    if (drawing_ && !drawing_->current()) drawing_.reset();  // a new window, a new context
    if (!drawing_) drawing_ = std::make_unique<UiDrawing>();
    Vec2 size = Screen::size();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    drawing_->draw();
}

}  // namespace eng::ui
