#pragma once

namespace eng {

// The clock of the game loop. Inside a physics step deltaTime() reads the
// fixed step, as physics-step code expects.
class Time {
  public:
    static float deltaTime() { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static float timeScale() { return timeScale_; }
    static void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    static long frameCount() { return frameCount_; }
    static int maxStepsPerFrame() { return maxStepsPerFrame_; }
    static void setMaxStepsPerFrame(int n) { maxStepsPerFrame_ = n < 1 ? 1 : n; }
    static bool inPhysicsStep() { return inPhysicsStep_; }

    // Driven by the scene's frame loop.
    static void beginFrame(float realSeconds);
    static void setInPhysicsStep(bool inside) { inPhysicsStep_ = inside; }
    static void reset();

  private:
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float timeScale_ = 1;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline long frameCount_ = 0;
    static inline int maxStepsPerFrame_ = 8;
    static inline bool inPhysicsStep_ = false;
};

}  // namespace eng
