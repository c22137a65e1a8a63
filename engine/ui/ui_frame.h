#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/vec.h"
#include "engine/ui/ui_geometry.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

class Canvas;

// One laid-out object of the interface, or one part of an open drop-down.
struct Element {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;
    ScreenRect rect;  // screen pixels
    ScreenRect clip;  // what of it shows (scroll views clip their content)
    float scale = 1;  // screen pixels per reference pixel
    float alpha = 1;
    bool interactable = true;
    bool takesPointer = false;  // a pointer target where it shows
    int option = -1;            // an open drop-down's row, or PointerEvent::kOutsideList
};

// The whole interface laid out for the current screen: every active object
// under every enabled canvas, back to front (canvases by sorting order, then
// each tree parent first, children in order), open drop-down lists last.
// Drawing and hit testing read the same list, so what takes a press is what
// shows on top.
class UiFrame {
  public:
    static UiFrame build();
    // How many layouts have been built so far, for measuring what a frame costs.
    static std::uint64_t buildCount();

    const std::vector<Element>& elements() const { return elements_; }
    // The object's own element, or null when it is not laid out (inactive,
    // or not under a canvas).
    const Element* find(const GameObject& object) const&;
    // The frontmost pointer target under a screen point, or null: images
    // and texts that take the pointer, widgets and other pointer handlers,
    // unless a group lets the pointer through.
    const Element* hit(Vec2 point) const&;
    // Both answer into this frame's list: asking a frame that is about to go
    // (UiFrame::build().hit(p)) would hand back a dangling element.
    const Element* find(const GameObject&) const&& = delete;
    const Element* hit(Vec2) const&& = delete;

  private:
    friend class FrameBuilder;
    std::vector<Element> elements_;
};

// The nearest object, from `object` up, with a live component of type T.
template <class T>
T* findInParents(GameObject* object);

}  // namespace eng::ui

#include "engine/scene/game_object.h"

namespace eng::ui {
template <class T>
T* findInParents(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* found = dynamic_cast<T*>(c.get()); found && c->isActiveAndEnabled())
                return found;
    return nullptr;
}
}  // namespace eng::ui
