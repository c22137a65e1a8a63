#pragma once

namespace eng::sdl {

// When the X display goes away under the window, Xlib's default answer is
// exit(), which runs static destructors while a frame is still running and
// crashes. Ends the process at once with one line instead. Does nothing
// where the window is not on X11.
void endCleanlyWhenTheDisplayGoes();

}  // namespace eng::sdl
