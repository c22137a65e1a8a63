#include "engine/ui/ui_drawing.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "engine/ui/drawing/imgui_fonts.h"
#include "engine/ui/drawing/imgui_widgets.h"
#include "engine/ui/drawing/painter.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_frame.h"

namespace eng::ui {

struct UiDrawing::Impl {
    SDL_Window* window;
    ImGuiContext* context;
    ImGuiFonts fonts;
    ImGuiWidgets widgets{fonts};
};

UiDrawing::UiDrawing(void* sdlWindow, void* glContext) : impl_(std::make_unique<Impl>()) {
    impl_->window = static_cast<SDL_Window*>(sdlWindow);
    IMGUI_CHECKVERSION();
    impl_->context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's own is stored
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    impl_->fonts.load();
    ImGui_ImplSDL2_InitForOpenGL(impl_->window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

UiDrawing::~UiDrawing() {
    ImGui::SetCurrentContext(impl_->context);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(impl_->context);
}

bool UiDrawing::handleEvent(const void* sdlEvent) {
    ImGui::SetCurrentContext(impl_->context);
    const auto* e = static_cast<const SDL_Event*>(sdlEvent);
    ImGui_ImplSDL2_ProcessEvent(e);
    bool key = e->type == SDL_KEYDOWN || e->type == SDL_KEYUP || e->type == SDL_TEXTINPUT;
    return key && ImGui::GetIO().WantCaptureKeyboard;
}

void UiDrawing::draw() {
    ImGui::SetCurrentContext(impl_->context);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    Screen::setSize({io.DisplaySize.x, io.DisplaySize.y});
    UiFrame frame = UiFrame::build();
    Painter(*ImGui::GetBackgroundDrawList(), impl_->fonts).paint(frame);
    impl_->widgets.run(frame);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

PointerSample UiDrawing::mouse() const {
    ImGui::SetCurrentContext(impl_->context);
    const ImGuiIO& io = ImGui::GetIO();
    PointerSample s;
    s.position = {io.MousePos.x, io.MousePos.y};
    s.down = io.MouseDown[0];
    s.wheel = io.MouseWheel;
    return s;
}

}  // namespace eng::ui
