#pragma once
// Translation of SDL events; included only by the window's sources.
#include <SDL.h>

#include "engine/window/input.h"

namespace eng::sdl {

Key keyOf(SDL_Keycode code);
// Window coordinates (points, origin top left) to screen pixels (origin
// bottom left).
Vec2 toScreen(SDL_Window* window, float x, float y);
// Pushes the event into the input state; false for events it does not take.
bool pushEvent(SDL_Window* window, const SDL_Event& event, InputState& input);

}  // namespace eng::sdl
