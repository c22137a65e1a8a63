#pragma once
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class AnchoredJoint;
class CircleCollider;
class RigidBody;
class SpriteRenderer;
}  // namespace eng

namespace Quillmoor {

// A connector (a screw or a hinge): on its first frame it joins the first
// one or two bodies under its circle, with a weld (screw) or a hinge, and then
// rides on the first body. Over one body it pins that body to the world; over
// nothing it removes itself. It goes when its joint goes, and takes the joint
// with it when it goes.
class AutoJoint : public eng::Component {
    QM_COMPONENT(AutoJoint)
  public:
    static constexpr const char* kTag = "Plierable";
    // Connector strengths at or above this never break.
    static constexpr float kUnbreakableForce = 50000;

    eng::Ref<eng::AnchoredJoint> Joint;
    bool IsScrew = true;
    bool Collidable = false;
    bool IsHidden = false;
    eng::Ref<eng::SpriteRenderer> _spriteRenderer;
    bool _attached = false;

    void Hide();
    void UnHide();
    void UpdateTransparency();
    // The connector's circle, for the pliers.
    eng::CircleCollider* Circle() const;

    void onCreated() override;
    void onFirstFrame() override;
    void onUpdate() override;
    void onDisabled() override;

  private:
    void attach();
    void attachFirst(eng::RigidBody& body);
    void attachSecond(eng::RigidBody& body);
    void removeJoint();
};

}  // namespace Quillmoor
