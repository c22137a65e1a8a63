#pragma once
// Internal to the drawing layer: only its sources include this (it needs imgui.h).
#include <imgui.h>

#include <string>

#include "engine/math/vec.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_frame.h"

namespace eng {
class Material;
class Texture;
}  // namespace eng

namespace eng::ui {

class ImGuiFonts;
class Dropdown;
class Image;
class ScrollView;

// Draws a laid-out interface into an ImGui draw list, back to front: each
// object's image, then what its widget draws of itself, then its text.
class Painter {
  public:
    Painter(ImDrawList& list, const ImGuiFonts& fonts) : list_(list), fonts_(fonts) {}
    void paint(const UiFrame& frame);

  private:
    void element(const Element& e);
    void image(const Element& e);
    static ScreenRect fitted(const ScreenRect& r, Vec2 pixels);
    void picture(unsigned textureName, const ScreenRect& r, ImVec2 uvTopLeft, ImVec2 uvBottomRight,
                 Color c, const Element& e);
    // A render texture's colour, once a camera has drawn into it in this context.
    static unsigned drawnColourOf(const Image& img);
    void outline(const Material& m, const ScreenRect& r, float radius, const Element& e);
    void text(const Element& e, const Text& t);
    void pill(const Element& e);
    void slider(const Element& e);
    void dropdownBox(const Element& e);
    void dropdownRow(const Element& e, const Dropdown& d);
    void textField(const Element& e);
    void scrollbar(const Element& e, const ScrollView& view, const UiFrame& frame);
    void label(const std::string& s, float size, bool bold, const ScreenRect& r, TextAnchor a,
               bool wrap, ImU32 colour);
    ImU32 colour(Color c, const Element& e) const;

    ImDrawList& list_;
    const ImGuiFonts& fonts_;
};

}  // namespace eng::ui
