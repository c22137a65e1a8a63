#pragma once
#include <vector>

#include "engine/math/vec.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class GameObject;
class TargetJoint;
}  // namespace eng

namespace Quillmoor {

// The grab tool: while it is switched on, every finger (or the mouse) that
// presses on a body drags it with a target joint, and the body pressed last is
// the grabbed object the other tools act on. Runs after the shared pointer and
// before the tools, so a tool sees a press and what it grabbed in one frame.
class Grabber : public eng::Component {
    QM_COMPONENT(Grabber)
  public:
    static constexpr int kFingers = 10;
    static constexpr float kPickRadius = 0.25f;

    // The object of the body grabbed last; cleared when a finger lifts.
    static inline eng::Ref<eng::GameObject> GrabbedObject;
    // After each grab step: at least one grab joint exists.
    static inline bool HasGrabbedSomething = false;
    // Nothing grabbed, as before the first grab.
    static void ResetStatics() {
        GrabbedObject.reset();
        HasGrabbedSomething = false;
    }

    float _frequency = 10;
    // One per finger id; slot 0 is the mouse.
    std::vector<eng::Ref<eng::TargetJoint>> _targetJoints;
    // Pointer minus the grabbed root's position, kept from a press made
    // while time stands still.
    eng::Vec2 _zeroTimeScaleDragOffset;
    // Per finger id, the detection mode the body had when it was pressed.
    std::vector<eng::CollisionDetection> _collisionDetectionModes;

    // One finger's step with its slot, world position and press phase.
    void Grab(int fingerId, eng::Ref<eng::TargetJoint>& targetJoint, eng::Vec2 position, bool down,
              bool hold, bool up);

    eng::Ref<eng::GameObject> grabbedObjectRef() const { return GrabbedObject; }
    bool hasGrabbedSomething() const { return HasGrabbedSomething; }

    void onCreated() override;
    void onUpdate() override;

  private:
    bool mustReleaseEverything() const;
    void releaseEverything();
    void grabWithTouches();
    void hold(eng::TargetJoint& joint, eng::Vec2 position);
    void release(int fingerId, eng::Ref<eng::TargetJoint>& targetJoint);
    void startGrab(int fingerId, eng::Ref<eng::TargetJoint>& targetJoint, eng::Vec2 position);
};

}  // namespace Quillmoor
