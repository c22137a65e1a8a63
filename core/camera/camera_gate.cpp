#include "core/camera/camera_gate.h"

#include <algorithm>

namespace Quillmoor {
namespace {
std::vector<const bool*>& busyFlags() {
    static std::vector<const bool*> flags;
    return flags;
}
}  // namespace

void CameraGate::AddBusyFlag(const bool* flag) {
    auto& flags = busyFlags();
    if (flag && std::find(flags.begin(), flags.end(), flag) == flags.end()) flags.push_back(flag);
}

void CameraGate::RemoveBusyFlag(const bool* flag) {
    std::erase(busyFlags(), flag);
}

bool CameraGate::AnyToolBusy() {
    const auto& flags = busyFlags();
    return std::any_of(flags.begin(), flags.end(), [](const bool* f) { return *f; });
}

bool CameraGate::CameraMayMove() {
    if (!CameraToolSelected || AnyToolBusy()) return false;
    return !(GrabToolSelected && GrabberHoldsSomething && GrabberHoldsSomething());
}

}  // namespace Quillmoor
