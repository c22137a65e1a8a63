#pragma once

namespace eng {

class GameObject;

// An engine service that the frame loop drives (physics, rendering, audio).
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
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
};

}  // namespace eng
