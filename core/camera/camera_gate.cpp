#include "core/camera/camera_gate.h"

namespace Quillmoor {

bool CameraGate::Set(Question toolsLetCameraMove) {
    question_ = toolsLetCameraMove;
    return true;
}

bool CameraGate::Open() {
    return question_ && question_();
}

}  // namespace Quillmoor
