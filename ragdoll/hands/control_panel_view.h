#pragma once
#include <functional>

#include "engine/scene/object.h"

namespace Quillmoor {

class Stickman;

// What the ragdoll needs of the control panel, which lives above it: the
// character under control, the two grab buttons (pressed until a pickup
// clears them), whether its item controls are shown, its drop buttons, and a
// refresh of its buttons when the controlled character loses a limb. The
// panel fills this in; until then nobody is under control.
struct ControlPanelView {
    static inline eng::Ref<Stickman> ControlledStickman;
    static inline bool BackArmGrabPressed = false;
    static inline bool FrontArmGrabPressed = false;
    static inline bool ItemControlsShown = false;
    // Shows the drop button of the back arm (true) or the front arm.
    static inline std::function<void(bool backArm)> ShowDropButton;
    static inline std::function<void()> RefreshButtons;

    static void Reset() {
        ControlledStickman.reset();
        BackArmGrabPressed = FrontArmGrabPressed = ItemControlsShown = false;
        ShowDropButton = nullptr;
        RefreshButtons = nullptr;
    }
};

}  // namespace Quillmoor
