#include "engine/window/sdl/display_loss.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

namespace eng::sdl {
namespace {
// Xlib's types, kept opaque: the engine does not build against its headers,
// SDL loads the library itself.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

int endAtOnce(void*) {
    static const char line[] = "quillmoor: the display connection was lost\n";
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, line, sizeof line - 1);
    _exit(1);
}
}  // namespace

void endCleanlyWhenTheDisplayGoes() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    if (set) set(endAtOnce);
    dlclose(xlib);
}

}  // namespace eng::sdl
