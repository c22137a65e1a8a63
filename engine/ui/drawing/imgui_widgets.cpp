#include "engine/ui/drawing/imgui_widgets.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/colour_picker.h"
#include "engine/ui/drawing/imgui_fonts.h"
#include "engine/ui/text_field.h"
#include "engine/ui/ui_frame.h"

namespace eng::ui {
namespace {

constexpr ImGuiWindowFlags kBare = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoNav;

bool showsWhole(const Element& e) {
    return e.alpha > 0 && e.clip.intersect(e.rect) == e.rect;
}

std::string windowName(const char* kind, const GameObject& o) {
    return std::string("##") + kind + std::to_string(o.slot());
}

}  // namespace

void ImGuiWidgets::run(const UiFrame& frame) {
    TextField* field = TextField::focused();
    if (field != editing_.get()) {
        // Phones show their keyboard only while text is being typed.
        if (field)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
        editing_ = field;
        wasActive_ = false;
    }
    if (field) edit(*field, frame);
    pickers(frame);
}

void ImGuiWidgets::edit(TextField& field, const UiFrame& frame) {
    const Element* e = frame.find(field.gameObject());
    if (!e || !showsWhole(*e)) return field.endEdit();
    float size = field.fontSize * e->scale;
    ImFont* font = fonts_.pick(size, false);
    float pad = e->rect.height * 0.3f;
    ImGui::SetNextWindowPos({e->rect.x, e->rect.y});
    ImGui::SetNextWindowSize({e->rect.width, e->rect.height});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::Begin(windowName("edit", field.gameObject()).c_str(), nullptr, kBare);
    ImGui::PushFont(font);
    ImGui::SetWindowFontScale(size / font->FontSize);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {pad, (e->rect.height - size) / 2});
    ImGui::PushStyleColor(ImGuiCol_FrameBg, 0);
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ImGui::ColorConvertFloat4ToU32({field.textColor.r, field.textColor.g,
                                                          field.textColor.b, field.textColor.a}));
    ImGui::SetNextItemWidth(-1);
    if (!wasActive_) ImGui::SetKeyboardFocusHere();
    std::string text = field.text();
    bool enter = ImGui::InputText("##text", &text, ImGuiInputTextFlags_EnterReturnsTrue);
    bool active = ImGui::IsItemActive();
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar();
    ImGui::PopFont();
    ImGui::End();
    ImGui::PopStyleVar(2);
    if (text != field.text()) field.setText(text);
    if (enter || (wasActive_ && !active)) return field.endEdit();
    wasActive_ = wasActive_ || active;
}

void ImGuiWidgets::pickers(const UiFrame& frame) {
    for (const Element& e : frame.elements()) {
        auto* picker = e.option == -1 ? e.object->getComponent<ColourPicker>() : nullptr;
        if (!picker || !picker->enabled() || !showsWhole(e)) continue;
        ImGui::SetNextWindowPos({e.rect.x, e.rect.y});
        ImGui::SetNextWindowSize({e.rect.width, e.rect.height});
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
        ImGui::Begin(windowName("picker", *e.object).c_str(), nullptr, kBare);
        Color c = picker->color();
        float rgba[4] = {c.r, c.g, c.b, c.a};
        ImGuiColorEditFlags flags = ImGuiColorEditFlags_NoSidePreview |
                                    ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel |
                                    ImGuiColorEditFlags_PickerHueBar;
        if (picker->showAlpha) flags |= ImGuiColorEditFlags_AlphaBar;
        ImGui::SetNextItemWidth(e.rect.width);
        if (ImGui::ColorPicker4("##colour", rgba, flags))
            picker->setColor({rgba[0], rgba[1], rgba[2], rgba[3]});
        ImGui::End();
        ImGui::PopStyleVar();
    }
}

}  // namespace eng::ui
