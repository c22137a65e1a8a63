#pragma once
// Internal to the drawing layer: only its sources include this (it needs imgui.h).
#include <imgui.h>

#include <utility>
#include <vector>

namespace eng::ui {

// The interface font baked at a few sizes; text is drawn from the nearest
// baked size at or above the wanted one, so it is scaled down, never blurred up.
class ImGuiFonts {
  public:
    // Adds the fonts to ImGui's atlas; ImGui's own font when DejaVu Sans is missing.
    void load();
    ImFont* pick(float pixels, bool bold) const;

  private:
    std::vector<std::pair<float, ImFont*>> regular_, bold_;
};

}  // namespace eng::ui
