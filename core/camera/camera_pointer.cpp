#include "core/camera/camera_pointer.h"

#include "core/input/input.h"
#include "engine/window/input.h"

namespace Quillmoor {

// The flags come from the shared pointer; the fingers and the wheel, which it
// does not keep, from the engine's input state.
CameraPointer CameraPointerReader::read() {
    const eng::InputState& in = eng::InputState::instance();
    CameraPointer p;
    p.touchScreen = in.touchPlatform();
    p.overUI = Input::IsInputOverUI;
    p.scrollWheel = in.wheel().y * kScrollAxisPerNotch;
    for (const eng::Touch& t : in.touches())
        p.touches.push_back({t.fingerId, t.position, t.deltaPosition});
    p.position = Input::ScreenPosition();
    p.down = Input::Down;
    p.hold = Input::Hold;
    p.up = Input::Up;
    return p;
}

}  // namespace Quillmoor
