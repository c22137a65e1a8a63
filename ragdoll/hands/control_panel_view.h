#pragma once
#include <functional>

#include "engine/scene/object.h"

namespace Quillmoor {

class Stickman;

// What hands and arms need of the control panel: the character under
// control, the two grab buttons (pressed until a pickup clears them),
// whether its item controls are shown, and its drop buttons. The panel fills
// this in; until then nobody is under control.
struct ControlPanelView {
    static inline eng::Ref<Stickman> ControlledStickman;
    static inline bool BackArmGrabPressed = false;
    static inline bool FrontArmGrabPressed = false;
    static inline bool ItemControlsShown = false;
    // Shows the drop button of the back arm (true) or the front arm.
    static inline std::function<void(bool backArm)> ShowDropButton;

    static void Reset() {
        ControlledStickman.reset();
        BackArmGrabPressed = FrontArmGrabPressed = ItemControlsShown = false;
        ShowDropButton = nullptr;
    }
};

}  // namespace Quillmoor
