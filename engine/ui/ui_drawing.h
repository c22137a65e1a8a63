#pragma once
#include <memory>

namespace eng::ui {

class UiFrame;

// Draws the interface through ImGui, and runs the ImGui widgets that pay their
// way (editing a text field, colour pickers). Made and used with an OpenGL
// 3.3 context current; in a window it also takes SDL's clipboard and mouse
// cursors. ImGui hears the engine's input state, as the game does.
class UiDrawing {
  public:
    UiDrawing();
    // Frees its GL objects only while its context is still current.
    ~UiDrawing();
    UiDrawing(const UiDrawing&) = delete;
    UiDrawing& operator=(const UiDrawing&) = delete;

    // Draws the laid-out interface into the bound framebuffer, over what is
    // there, and runs its ImGui widgets.
    void draw(const UiFrame& layout);
    // Whether the context it was made in is the current one.
    bool current() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::ui
