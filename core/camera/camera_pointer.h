#pragma once
#include <functional>
#include <vector>

#include "engine/math/vec.h"

namespace Quillmoor {

// The pointer as the camera controller reads it, in screen pixels (origin at
// the bottom left): the shared pointer's flags plus every finger and the wheel.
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

    // The wheel axis per notch, as a conventional scroll axis reads it.
    static constexpr float kScrollAxisPerNotch = 0.5f;
};

}  // namespace Quillmoor
