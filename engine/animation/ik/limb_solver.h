#pragma once
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {

class GameObject;

// Two-bone inverse kinematics for an arm or a leg: turns the effector's
// grandparent (shoulder, hip) and parent (elbow, knee) so the effector (wrist,
// ankle) reaches the target, bending to one side; flip bends to the other.
// The side follows the limb's mirroring, so a knee bends forward both ways a
// character faces. With constrainRotation the effector also takes the
// target's world rotation. Solved by an IKManager2D.
class LimbSolver2D final : public Component {
    QM_COMPONENT(LimbSolver2D)
  public:
    Ref<GameObject> effector;
    // None: this object is the target.
    Ref<GameObject> target;
    bool flip = false;
    bool constrainRotation = true;
    float weight = 1;

    GameObject* targetObject() const;
    // False when the chain is incomplete (the effector needs two ancestors).
    bool solve(float managerWeight = 1);
};

}  // namespace eng
