#include "engine/window/offscreen_context.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace eng {
namespace {

// Mesa's driver leaves a little memory behind when it is unloaded with the
// last context, and leak checks can no longer tell whose it was. Loading it
// once for the whole process is cheaper anyway when contexts come and go.
void keepGlDriverLoaded() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("/dri/") != name.npos && name.ends_with("_dri.so"))
                static_cast<std::vector<std::string>*>(out)->emplace_back(name);
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers)
        dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

class SdlOffscreen final : public OffscreenContext {
  public:
    static std::unique_ptr<OffscreenContext> create(std::string& error) {
        // Whatever the environment says, a headless run never opens a display.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("offscreen video: ") + SDL_GetError();
            return nullptr;
        }
        auto ctx = std::unique_ptr<SdlOffscreen>(new SdlOffscreen);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        ctx->window_ =
            SDL_CreateWindow("Quillmoor", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (ctx->window_) ctx->context_ = SDL_GL_CreateContext(ctx->window_);
        if (!ctx->context_ || SDL_GL_MakeCurrent(ctx->window_, ctx->context_) != 0 ||
            epoxy_gl_version() < 33) {
            error = std::string("offscreen video: ") + SDL_GetError();
            return nullptr;
        }
        return ctx;
    }
    ~SdlOffscreen() override {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    const char* kind() const override { return "SDL offscreen"; }

  private:
    SdlOffscreen() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

class EglSurfaceless final : public OffscreenContext {
  public:
    static std::unique_ptr<OffscreenContext> create(std::string& error) {
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
            error = "EGL has no surfaceless platform";
            return nullptr;
        }
        auto ctx = std::unique_ptr<EglSurfaceless>(new EglSurfaceless);
        ctx->display_ =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (ctx->display_ == EGL_NO_DISPLAY || !eglInitialize(ctx->display_, &major, &minor) ||
            !eglBindAPI(EGL_OPENGL_API)) {
            error = "EGL cannot start";
            return nullptr;
        }
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
        ctx->context_ =
            eglCreateContext(ctx->display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (ctx->context_ == EGL_NO_CONTEXT ||
            !eglMakeCurrent(ctx->display_, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx->context_) ||
            epoxy_gl_version() < 33) {
            error = "EGL gives no OpenGL 3.3 context";
            return nullptr;
        }
        return ctx;
    }
    ~EglSurfaceless() override {
        if (display_ == EGL_NO_DISPLAY) return;
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        eglTerminate(display_);
    }
    const char* kind() const override { return "EGL surfaceless"; }

  private:
    EglSurfaceless() = default;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
};

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(std::string* error) {
    std::string why;
    const char* forced = std::getenv("QM_HEADLESS_GL");
    const bool eglOnly = forced && std::strcmp(forced, "egl") == 0;
    if (!eglOnly)
        if (auto ctx = SdlOffscreen::create(why)) {
            keepGlDriverLoaded();
            return ctx;
        }
    std::string eglWhy;
    if (auto ctx = EglSurfaceless::create(eglWhy)) {
        keepGlDriverLoaded();
        return ctx;
    }
    if (error) *error = (why.empty() ? "" : why + "; ") + eglWhy;
    return nullptr;
}

}  // namespace eng
