#pragma once
#include "engine/math/vec.h"
#include "engine/ui/ui_geometry.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

class UiFrame;

// A pointer event as it reaches a widget.
struct PointerEvent {
    static constexpr int kMouse = -1;
    int pointerId = kMouse;          // the mouse, or the finger number of a touch
    Vec2 position;                   // screen pixels
    Vec2 delta;                      // movement since the last event of this pointer
    ScreenRect rect;                 // the receiving object's rectangle on the screen
    float scale = 1;                 // screen pixels per reference pixel there
    int option = -1;                 // a drop-down's list row; kOutsideList for a press beside it
    GameObject* selected = nullptr;  // the event system's selected object
    const UiFrame* frame = nullptr;  // the layout the event was found in
    static constexpr int kOutsideList = -2;
};

// Components that hear presses on their object (a widget or a game
// component beside one). Down, then up, then click when the pointer lets go
// over the object it went down on and did not start a drag.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
};

// Components that take a drag once the pointer has moved far enough; the
// first one up the hierarchy that accepts the drag's direction gets it.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual bool acceptsDrag(Vec2 delta) const = 0;
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) = 0;
    virtual void onEndDrag(const PointerEvent&) {}
};

}  // namespace eng::ui
