#include "engine/time/time.h"

namespace eng {

void Time::beginFrame(float realSeconds) {
    unscaledDeltaTime_ = realSeconds;
    deltaTime_ = realSeconds * timeScale_;
    unscaledTime_ += realSeconds;
    time_ += deltaTime_;
    ++frameCount_;
}

void Time::reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    time_ = unscaledTime_ = 0;
    frameCount_ = 0;
    timeScale_ = 1;
    inPhysicsStep_ = false;
}

}  // namespace eng
