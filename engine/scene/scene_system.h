#pragma once

namespace eng {

class GameObject;

// Where an engine system runs in the frame. The world is simulated, then
// drawn, the interface is drawn over it, and the frame's sound is mixed last,
// for what the frame ended up showing.
enum class FramePhase { Physics, Render, Overlay, Audio };

// An engine service that the frame loop drives (physics, rendering, the
// interface's drawing, audio). Its phase is fixed: the scene runs its systems
// in phase order, whatever order they joined in.
class SceneSystem {
  public:
    explicit SceneSystem(FramePhase phase) : phase_(phase) {}
    virtual ~SceneSystem() = default;
    FramePhase phase() const { return phase_; }

    // One fixed step: simulate and deliver the step's events.
    virtual void physicsStep(float dt) {}
    // After the frame's physics steps; alpha is the leftover fraction of a step.
    virtual void afterPhysicsSteps(float alpha) {}
    // After the deferred destroys: draw, mix.
    virtual void endOfFrame() {}
    // The scene is about to destroy every object at once.
    virtual void sceneClearing() {}
    // An object got a new parent (its subtree moved with it).
    virtual void objectReparented(GameObject& object) {}

  private:
    FramePhase phase_;
};

}  // namespace eng
