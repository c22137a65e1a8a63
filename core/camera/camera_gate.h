#pragma once
#include <functional>
#include <vector>

namespace Quillmoor {

// What the camera controller needs to know of the tool bar and the tools:
// whether the camera and grab tools are selected, whether the grabber holds
// something, and the busy flags of the tools that drag with the pointer
// (area selectors, plank and rope building, liquid, spring, piston, bandage,
// stickers, scissors). The tool bar and the tools fill these in; until the
// tool bar exists the camera tool counts as selected.
struct CameraGate {
    static inline bool CameraToolSelected = true;
    static inline bool GrabToolSelected = false;
    static inline std::function<bool()> GrabberHoldsSomething;

    // A tool's static busy flag, watched for the life of the process.
    static void AddBusyFlag(const bool* flag);
    static void RemoveBusyFlag(const bool* flag);
    static bool AnyToolBusy();
    // The camera may pan and zoom now.
    static bool CameraMayMove();
};

}  // namespace Quillmoor
