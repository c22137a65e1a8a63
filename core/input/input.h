#pragma once
#include <functional>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/window/input.h"

namespace eng {
class Collider;
}

namespace Quillmoor {

// The one pointer every tool reads in its per-frame step: pressed, held and
// released this frame, its world position and whether it is over the user
// interface. Refreshed before any other per-frame step. Only the first touch
// counts; the grabber reads the other fingers itself.
class Input : public eng::Component {
    QM_COMPONENT(Input)
  public:
    static inline bool Down = false;
    static inline bool Hold = false;
    static inline bool Up = false;
    static inline bool IsInputOverUI = false;
    // Always finite and inside the simulated area.
    static eng::Vec3 WorldPosition();
    // The pointer in screen pixels (origin bottom left). A position that is
    // not finite leaves it where it last was; a far one is clamped.
    static eng::Vec2 ScreenPosition();
    static constexpr float kMaxScreenCoordinate = 1e6f;

    // Touch 0 if any finger is down, else an all-zero touch (phase Began).
    static eng::Touch GetFirstAvailableTouch();
    // The collider a tool should act on near a world point, or none.
    static eng::Collider* GetClosestCollider(eng::Vec2 point, float radius);

    // Whether a pointer (-1 the mouse, else a finger id) is over the user
    // interface; the scene's UI event system answers unless a test sets this.
    static inline std::function<bool(int pointerId)> IsPointerOverUI;
    // The flags and the hook as they are before the first frame.
    static void ResetStatics();

    void onUpdate() override;

  private:
    static inline eng::Vec2 lastScreenPosition_;
    static inline eng::Vec2 lastWorldPosition_;
    static void refreshTouch(const eng::InputState& in);
    static void refreshMouse(const eng::InputState& in);
};

}  // namespace Quillmoor
