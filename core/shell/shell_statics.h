#pragma once
#include "core/shell/frames_counter.h"
#include "core/shell/singleton.h"

namespace Quillmoor {

// The shell's process-wide values, back to how a fresh process starts.
inline void ResetShellStatics() {
    Singleton::Reset();
    FramesCounter::FPS = 0;
}

}  // namespace Quillmoor
