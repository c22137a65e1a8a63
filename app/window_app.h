#pragma once
#include "app/session.h"

namespace qm {

// The game in a window: real time, one frame per display refresh (or the
// target frame rate), until the window is closed. Returns the exit code.
int runWindowApp(const SessionOptions& options);

}  // namespace qm
