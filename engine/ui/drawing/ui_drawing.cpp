#include "engine/ui/ui_drawing.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>

#include "engine/platform/platform.h"
#include "engine/time/time.h"
#include "engine/ui/drawing/imgui_fonts.h"
#include "engine/ui/drawing/imgui_input.h"
#include "engine/ui/drawing/imgui_widgets.h"
#include "engine/ui/drawing/painter.h"
#include "engine/ui/ui_frame.h"
#include "engine/window/input.h"

namespace eng::ui {

struct UiDrawing::Impl {
    ImGuiContext* context = nullptr;
    SDL_GLContext gl = nullptr;
    bool platform = false;  // SDL's backend runs (a window, not a headless run)
    ImGuiFonts fonts;
    ImGuiWidgets widgets{fonts};
};

UiDrawing::UiDrawing() : impl_(std::make_unique<Impl>()) {
    IMGUI_CHECKVERSION();
    impl_->context = ImGui::CreateContext();
    // Creating leaves an earlier drawing's context current; the setup below is this one's.
    ImGui::SetCurrentContext(impl_->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's own is stored
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    impl_->fonts.load();
    impl_->gl = SDL_GL_GetCurrentContext();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    impl_->platform = window && !Platform::headless();
    if (impl_->platform) ImGui_ImplSDL2_InitForOpenGL(window, impl_->gl);
    mapImGuiKeys(io);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

UiDrawing::~UiDrawing() {
    ImGui::SetCurrentContext(impl_->context);
    if (current()) {
        ImGui_ImplOpenGL3_Shutdown();
        if (impl_->platform) ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(impl_->context);
}

bool UiDrawing::current() const {
    return SDL_GL_GetCurrentContext() == impl_->gl;
}

void UiDrawing::draw(const UiFrame& layout) {
    ImGui::SetCurrentContext(impl_->context);
    ImGui_ImplOpenGL3_NewFrame();
    if (impl_->platform) ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-4f);
    feedImGuiInput(io, InputState::instance());
    ImGui::NewFrame();
    Painter(*ImGui::GetBackgroundDrawList(), impl_->fonts).paint(layout);
    impl_->widgets.run(layout);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace eng::ui
