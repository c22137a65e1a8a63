#pragma once

namespace eng {
class Texture;
}

namespace eng::ui {

// Draws the interface over a captured screen picture (bottom row first, as
// the renderer reads it), for the screenshots of headless runs. Needs the
// OpenGL context the picture was drawn with to be current.
void drawInterfaceOver(Texture& screen);

}  // namespace eng::ui
