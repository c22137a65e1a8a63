#pragma once
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class AnchoredJoint;
class AudioClip;
class Collider;
class RigidBody;
}  // namespace eng

namespace Quillmoor {

class RopeBridge;

// A rope between two bodies: one joint on the first body's object (a distance
// joint that only limits the longest distance, or for a rubber rope a spring
// that never pushes), its picture, and its lifetime. The rope goes when its
// joint breaks, either body goes or the connected one is switched off.
class RopeAttacher : public eng::Component {
    QM_COMPONENT(RopeAttacher)
  public:
    const eng::AudioClip* RopeDetachSound = nullptr;
    eng::Ref<eng::AnchoredJoint> Joint;
    float BreakForce = 50;
    // Rubber rope: the longest rest length; 0 until attached.
    float RubberRopeInitialDistance = 0;
    bool Rubber = false;
    bool Unbreakable = false;
    bool AttachedToBalloon = false;
    eng::Ref<RopeBridge> _ropeBridge;
    bool _jointSet = false;

    // The rope tool's form: startOffset is the start point in the start
    // body's space; the end is where the pointer is.
    void Attach(eng::RigidBody* startRigidBody, eng::Vec3 startOffset, eng::RigidBody* endRigidBody,
                eng::Collider* startCollider, eng::Collider* endCollider);
    // The same with the end point given.
    void AttachTo(eng::RigidBody* startRigidBody, eng::Vec3 startOffset,
                  eng::RigidBody* endRigidBody, eng::Collider* startCollider,
                  eng::Collider* endCollider, eng::Vec2 endPoint);
    // The blueprint form: the bodies nearest the two world points; nothing is
    // attached unless both are found.
    void Attach(eng::Vec2 from, eng::Vec2 to, float distance);
    void Remove();

    // The anchors' world points; both zero before the rope is attached.
    eng::Vec2 worldStart() const;
    eng::Vec2 worldEnd() const;

    void onCreated() override;
    void onUpdate() override;

  private:
    bool join(eng::Collider& startCollider, eng::Vec2 startPoint, eng::Collider& endCollider,
              eng::Vec2 endPoint, float distance);
    bool mustGo() const;
    void followAnchors();
};

}  // namespace Quillmoor
