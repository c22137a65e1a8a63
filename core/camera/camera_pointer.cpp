#include "core/camera/camera_pointer.h"

#include "engine/window/input.h"

namespace Quillmoor {

CameraPointer CameraPointerReader::read() {
    const eng::InputState& in = eng::InputState::instance();
    CameraPointer p;
    p.touchScreen = in.touchPlatform();
    p.overUI = IsPointerOverUI && IsPointerOverUI();
    p.scrollWheel = in.wheel().y * kScrollAxisPerNotch;
    for (const eng::Touch& t : in.touches())
        p.touches.push_back({t.fingerId, t.position, t.deltaPosition});
    if (!p.touchScreen) {
        down_ = in.mouseButtonDown(eng::MouseButton::Left);
        hold_ = in.mouseButton(eng::MouseButton::Left);
        up_ = in.mouseButtonUp(eng::MouseButton::Left);
        p.position = in.mousePosition();
    } else if (!in.touches().empty()) {
        const eng::Touch& first = in.touches().front();
        down_ = first.phase == eng::TouchPhase::Began;
        hold_ = first.phase == eng::TouchPhase::Stationary || first.phase == eng::TouchPhase::Moved;
        up_ = first.phase == eng::TouchPhase::Ended || first.phase == eng::TouchPhase::Canceled;
        p.position = first.position;
    }
    p.down = down_;
    p.hold = hold_;
    p.up = up_;
    return p;
}

}  // namespace Quillmoor
