#pragma once
#include <map>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/ui/pointer_handler.h"

namespace eng::ui {

class UiFrame;
struct Element;

// Where one pointer is in a frame, in screen pixels.
struct PointerSample {
    int id = PointerEvent::kMouse;
    Vec2 position;
    bool down = false;
    float wheel = 0;  // mouse wheel notches this frame, up positive
};

// Routes the engine's pointers to the interface, once a frame before the
// game's own per-frame steps, so that they see the pointer-over-the-interface
// state of the same frame. A press goes to the nearest pointer handler at or above the
// frontmost target under the pointer; moving beyond a few pixels hands it to
// the nearest drag handler that takes the direction (a slider sideways, a
// scroll view up and down), which cancels the click. One instance per scene.
// Pointers go through the layout the last picture showed (FrameLayout).
class EventSystem : public Component {
    QM_COMPONENT(EventSystem)
  public:
    static EventSystem* current() { return current_; }
    // Pixels a pointer moves before a press becomes a drag.
    static constexpr float kDragThreshold = 10;

    // Routes one frame's pointers; a pressed pointer missing from the list is
    // cancelled (its press ends without a click).
    void process(const std::vector<PointerSample>& pointers);
    // Whether the pointer (the mouse, or a finger) is over a target of the
    // interface in the last processed frame.
    bool isPointerOverUI(int pointerId = PointerEvent::kMouse) const;
    GameObject* selectedObject() const { return selected_.get(); }
    void setSelectedObject(GameObject* object) { selected_ = object; }

    // Presses a widget as a tap on its middle would (down, up, click),
    // wherever it is on screen. False when it is not laid out or holds
    // nothing that takes presses.
    static bool click(GameObject& widget);

    void onCreated() override;
    void onUpdate() override;
    void onDestroyed() override;

  private:
    struct Track {
        bool down = false;
        bool over = false;
        bool dragging = false;
        Vec2 pressPosition, lastPosition;
        Ref<GameObject> pressHit, pressed, dragged;
        int pressOption = -1;
    };
    void route(Track& t, const PointerSample& s, const UiFrame& frame);
    void begin(Track& t, const PointerSample& s, const Element* hit, const UiFrame& frame);
    void move(Track& t, const PointerSample& s, const UiFrame& frame);
    void end(Track& t, const PointerSample& s, const Element* hit, const UiFrame& frame,
             bool cancelled = false);
    void hover(const Element* hit);
    void wheel(const PointerSample& s, const Element* hit, const UiFrame& frame);

    static inline EventSystem* current_ = nullptr;
    std::map<int, Track> tracks_;
    Ref<GameObject> selected_;
    Ref<GameObject> hovered_;
};

}  // namespace eng::ui
