#pragma once
#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace Quillmoor {

class BodyPart;
class Stickman;

// A contact sensor on a foot or a hand: tells whether the character is
// supported, and turns a foot flat onto the surface under it when that is
// not too steep. A hand sensor only reports. Starting on a cache line, what
// each step reads of it takes two.
class alignas(64) RotateToSurface : public eng::Component {
    QM_COMPONENT(RotateToSurface)
  public:
    float _maxAngle = 45;
    float _rayDistance = 0.1f;
    bool IsHand = false;
    bool IsTouchingOtherHuman = false;
    bool IsTouchingSomething = false;
    eng::Ref<eng::RigidBody> _rigidbody2D;
    eng::Ref<Quillmoor::BodyPart> BodyPart;
    std::vector<eng::Ref<eng::Collider>> _surfacesColliders;
    eng::Ref<Stickman> _creature;
    eng::RaycastHit raycastHit;

    void onCreated() override;
    void onPhysicsStep() override;
    void onContactBegin(const eng::Collision& collision) override;
    void onContactEnd(const eng::Collision& collision) override;

  private:
    bool mayAlign(const Stickman& s, const Quillmoor::BodyPart& part) const;
};

// The rotation about z, in (-180, 180] degrees, that turns straight up into
// a surface normal.
float SurfaceAngle(eng::Vec2 normal);
// The hits of a ray down from a point, nearest first, less the character's
// own colliders; and the first of them, or none.
std::vector<eng::RaycastHit> RaycastAllDownPastCharacter(eng::Vec2 origin, float distance,
                                                         unsigned layerMask,
                                                         const Stickman* character);
eng::RaycastHit RaycastDownPastCharacter(eng::Vec2 origin, float distance, unsigned layerMask,
                                         const Stickman* character);

}  // namespace Quillmoor
