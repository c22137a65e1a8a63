#pragma once
#include <functional>
#include <vector>

#include "engine/math/vec.h"

namespace Quillmoor {

// The pointer as the camera controller reads it, in screen pixels (origin at
// the bottom left). For now it comes straight from the engine's input state
// with the shared pointer's rules (first touch only; on touch screens the
// flags keep their values while no finger is down); the shared pointer
// component replaces this reader once it exists.
struct CameraPointer {
    struct Touch {
        int fingerId = 0;
        eng::Vec2 position;
        eng::Vec2 deltaPosition;
    };
    bool touchScreen = false;
    bool down = false, hold = false, up = false;
    bool overUI = false;
    eng::Vec2 position;  // first touch, or the mouse
    float scrollWheel = 0;
    std::vector<Touch> touches;
};

class CameraPointerReader {
  public:
    // Reads this frame's pointer; call once per frame.
    CameraPointer read();

    // Whether the pointer is over the user interface; none until the UI exists.
    static inline std::function<bool()> IsPointerOverUI;
    // The wheel axis per notch, as a conventional scroll axis reads it.
    static constexpr float kScrollAxisPerNotch = 0.5f;

  private:
    bool down_ = false, hold_ = false, up_ = false;
};

}  // namespace Quillmoor
