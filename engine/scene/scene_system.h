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

    // One fixed step: simulate and deliver the step's events. It may leave
    // work that nobody can see yet for later, until settle or its
    // afterPhysicsSteps. The other systems are settled before it runs.
    virtual void physicsStep(float dt) { hasPhysicsStep_ = false; }
    // False once the default step above ran: the frame need not settle the
    // others, nor call it, for a step that does nothing.
    bool hasPhysicsStep() const { return hasPhysicsStep_; }
    // Other code is about to run and may look at the scene: what the last step
    // left for later is done now.
    virtual void settle() {}
    // After the frame's physics steps; alpha is the leftover fraction of a
    // step. Nothing is left for later from here on.
    virtual void afterPhysicsSteps(float alpha) {}
    // After the deferred destroys: draw, mix.
    virtual void endOfFrame() {}
    // The scene is about to destroy every object at once.
    virtual void sceneClearing() {}
    // An object got a new parent (its subtree moved with it).
    virtual void objectReparented(GameObject& object) {}

  private:
    FramePhase phase_;
    bool hasPhysicsStep_ = true;
};

}  // namespace eng
