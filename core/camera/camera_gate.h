#pragma once

namespace Quillmoor {

// Whether the tools let the pointer move the camera: the tool bar, above this
// folder, says so from its switches (camera tool on, grab tool holding
// nothing) and sets its answer once at start-up. Unset, the camera stays put,
// as it does before the tool bar's first frame. Busy tools hold the camera
// through BusyFlags besides.
class CameraGate {
  public:
    using Question = bool (*)();
    // Returns true, so that it can initialise a static.
    static bool Set(Question toolsLetCameraMove);
    static bool Open();

  private:
    // Constant-initialised, so a setter running during static initialisation finds it ready.
    static inline constinit Question question_ = nullptr;
};

}  // namespace Quillmoor
