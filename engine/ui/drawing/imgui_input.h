#pragma once
// Internal to the drawing layer: only its sources include this (it needs imgui.h).
#include <imgui.h>

namespace eng {
class InputState;
}

namespace eng::ui {

// ImGui hears the same input the game does: the engine's input state, in the
// interface's screen coordinates, whatever the platform backend saw.
void mapImGuiKeys(ImGuiIO& io);
void feedImGuiInput(ImGuiIO& io, const InputState& input);

}  // namespace eng::ui
