#pragma once
#include <memory>

#include "engine/ui/event_system.h"

namespace eng::ui {

// Draws the interface through ImGui over what the renderer drew, and runs the
// ImGui widgets that pay their way (editing a text field, colour pickers).
// The window owns one for its GL context. Sizes follow the window: the screen
// the interface is laid out on is the window in its own coordinates.
class UiDrawing {
  public:
    // `sdlWindow` is the SDL_Window and `glContext` its SDL_GLContext, current
    // on this thread.
    UiDrawing(void* sdlWindow, void* glContext);
    ~UiDrawing();
    UiDrawing(const UiDrawing&) = delete;
    UiDrawing& operator=(const UiDrawing&) = delete;

    // Passes one SDL_Event to ImGui; true when ImGui takes it (keys while a
    // text field is being edited).
    bool handleEvent(const void* sdlEvent);
    // Lays out and draws every canvas into the current framebuffer.
    void draw();
    // The mouse as ImGui last saw it, for an event system with no other source.
    PointerSample mouse() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::ui
