#pragma once
// Internal to the drawing layer: only its sources include this.
#include "engine/scene/object.h"

namespace eng::ui {

class ImGuiFonts;
class UiFrame;
class TextField;

// The widgets ImGui operates itself: the text field being edited gets an
// ImGui input in its place; colour pickers are ImGui pickers in their rects.
class ImGuiWidgets {
  public:
    explicit ImGuiWidgets(const ImGuiFonts& fonts) : fonts_(fonts) {}
    void run(const UiFrame& frame);

  private:
    void edit(TextField& field, const UiFrame& frame);
    void pickers(const UiFrame& frame);

    const ImGuiFonts& fonts_;
    Ref<TextField> editing_;
    bool wasActive_ = false;
};

}  // namespace eng::ui
