#include "engine/ui/drawing/imgui_input.h"

#include <utility>

#include "engine/ui/screen.h"
#include "engine/window/input.h"

namespace eng::ui {
namespace {

// The keys a text field needs; ImGui reads them at these indices.
constexpr std::pair<ImGuiKey, Key> kKeys[] = {
    {ImGuiKey_Tab, Key::Tab},
    {ImGuiKey_LeftArrow, Key::Left},
    {ImGuiKey_RightArrow, Key::Right},
    {ImGuiKey_UpArrow, Key::Up},
    {ImGuiKey_DownArrow, Key::Down},
    {ImGuiKey_PageUp, Key::PageUp},
    {ImGuiKey_PageDown, Key::PageDown},
    {ImGuiKey_Home, Key::Home},
    {ImGuiKey_End, Key::End},
    {ImGuiKey_Insert, Key::Insert},
    {ImGuiKey_Delete, Key::Delete},
    {ImGuiKey_Backspace, Key::Backspace},
    {ImGuiKey_Space, Key::Space},
    {ImGuiKey_Enter, Key::Enter},
    {ImGuiKey_Escape, Key::Escape},
    {ImGuiKey_A, Key::A},
    {ImGuiKey_C, Key::C},
    {ImGuiKey_V, Key::V},
    {ImGuiKey_X, Key::X},
    {ImGuiKey_Y, Key::Y},
    {ImGuiKey_Z, Key::Z},
};

}  // namespace

void mapImGuiKeys(ImGuiIO& io) {
    for (int i = 0; i < static_cast<int>(std::size(kKeys)); ++i) io.KeyMap[kKeys[i].first] = i;
}

void feedImGuiInput(ImGuiIO& io, const InputState& input) {
    Vec2 size = Screen::size();
    io.DisplaySize = {size.x, size.y};
    io.DisplayFramebufferScale = {1, 1};
    bool finger = input.touchPlatform() ||
                  (!input.touches().empty() && !input.mouseButton(MouseButton::Left));
    if (finger && !input.touches().empty()) {
        const Touch& t = input.touches().front();
        Vec2 p = Screen::fromEngine(t.position);
        io.MousePos = {p.x, p.y};
        io.MouseDown[0] = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    } else if (!input.touchPlatform()) {
        Vec2 p = Screen::fromEngine(input.mousePosition());
        io.MousePos = {p.x, p.y};
        // A click within one frame still reaches ImGui for that frame.
        io.MouseDown[0] =
            input.mouseButton(MouseButton::Left) || input.mouseButtonDown(MouseButton::Left);
    } else {
        io.MouseDown[0] = false;
    }
    io.MouseWheel = input.wheel().y;
    for (int i = 0; i < static_cast<int>(std::size(kKeys)); ++i)
        io.KeysDown[i] = input.key(kKeys[i].second);
    io.KeyShift = input.key(Key::LeftShift) || input.key(Key::RightShift);
    io.KeyCtrl = input.key(Key::LeftControl) || input.key(Key::RightControl);
    io.KeyAlt = input.key(Key::LeftAlt) || input.key(Key::RightAlt);
    if (!input.text().empty()) io.AddInputCharactersUTF8(input.text().c_str());
}

}  // namespace eng::ui
