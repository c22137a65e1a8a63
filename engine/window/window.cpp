#include "engine/window/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

#include "engine/platform/asset_directory.h"
#include "engine/util/log.h"
#include "engine/window/screen.h"
#include "engine/window/sdl/display_loss.h"
#include "engine/window/sdl/sdl_events.h"

namespace eng {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    void updateScreen() {
        int w = 0, h = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        Screen::setSize(dw, dh);
        Screen::setPixelDensity(w > 0 ? float(dw) / w : 1);
    }
};

namespace {
void requestContext(int samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}
// The task switcher and title bar show our icon rather than a generic one.
void setIcon(SDL_Window* window) {
    std::string file = (assetDirectory() / "icons" / "quillmoor.svg").string();
    SDL_Surface* icon = IMG_Load(file.c_str());
    if (!icon) return logWarning("no window icon: " + std::string(IMG_GetError()));
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
}  // namespace

Window::Window(const WindowOptions& options) : impl_(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Multisampling is a nicety: without it the window still opens.
    for (int samples : {options.samples, 0}) {
        requestContext(samples);
        impl_->window =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
        if (impl_->window) impl_->context = SDL_GL_CreateContext(impl_->window);
        if (impl_->context) break;
        if (impl_->window) SDL_DestroyWindow(impl_->window);
        impl_->window = nullptr;
        if (samples == 0) break;
    }
    if (!impl_->context) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open a window with OpenGL 3.3: " + why);
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    setIcon(impl_->window);
    sdl::endCleanlyWhenTheDisplayGoes();
    setVsync(options.vsync);
    impl_->updateScreen();
    const std::string platform = SDL_GetPlatform();
    InputState::instance().setTouchPlatform(platform == "Android" || platform == "iOS");
}

Window::~Window() {
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::pollEvents() {
    InputState& input = InputState::instance();
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                          e.window.event == SDL_WINDOWEVENT_RESIZED))
            impl_->updateScreen();
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11)
            setFullscreen(!fullscreen());
        sdl::pushEvent(impl_->window, e, input);
    }
    return open;
}

void Window::present() {
    SDL_GL_SwapWindow(impl_->window);
}

void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        logWarning(std::string("cannot switch fullscreen: ") + SDL_GetError());
    impl_->updateScreen();
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::setVsync(bool on) {
    // Adaptive sync where the driver has it, else plain.
    if (!on) {
        SDL_GL_SetSwapInterval(0);
    } else if (SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);
    }
}

Vec2 Window::sizeInPoints() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {float(w), float(h)};
}

Vec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {float(w), float(h)};
}

}  // namespace eng
