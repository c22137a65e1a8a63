#pragma once
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace Quillmoor {

class BodyPart;
class Hand;
class Stickman;

// A stickman's arm: aims its hand's item at the pointer and uses it when the
// aim is reached, and throws it with a wind-up and a release.
class Arm : public eng::Component {
    QM_COMPONENT(Arm)
  public:
    // Read every frame, so beside the component's own fields.
    eng::Ref<Quillmoor::Hand> Hand;
    eng::Ref<Quillmoor::BodyPart> BodyPart;
    eng::Ref<eng::GameObject> ShoulderPoint;
    bool IsBackArm = false;
    bool IsAiming = false;
    eng::Ref<Arm> OtherArm;
    bool HasStartedThrowing = false;
    bool IsThrowing = false;
    bool HasReachedShoulder = false;
    std::vector<eng::Ref<Quillmoor::BodyPart>> _childrenBodyParts;
    eng::Ref<Stickman> _stickman;
    float _aimAngle = 0;
    float _calculatedInaccuracyForNextShot = 0;

    // Pose following of every part of the arm: off while aiming, on after.
    void SwitchCopycatsState(bool value);

    void onCreated() override;
    void onUpdate() override;

  private:
    bool mayAct() const;
    eng::Vec2 shoulder() const;
    // The pointer seen from the shoulder, and its three-component length.
    eng::Vec3 pointerFromShoulder() const;
    void throwItem();
    void aim();
    void startAimingOnPress();
    void facePointer();
    bool bothHandsHoldTheItem() const;
};

}  // namespace Quillmoor
