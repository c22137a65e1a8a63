#pragma once
#include <cstdint>

#include "engine/math/vec.h"
#include "engine/scene/component.h"

class b2Body;
class b2Joint;

namespace eng {

class RigidBody;
namespace detail {
struct WorldImpl;
struct JointFrame;
}  // namespace detail

// A constraint between the RigidBody on its own object and connectedBody, or
// the world when there is none. It is in the simulation while it, its object
// and both bodies are; a joint whose connected body was destroyed stays out
// until it is given another. Past a finite breakForce or breakTorque it breaks:
// onJointBreak reaches every component of its object, then it is destroyed.
class Joint : public Component {
    QM_COMPONENT(Joint)
  public:
    ~Joint() override;

    Ref<RigidBody> connectedBody() const { return connectedBody_; }
    void setConnectedBody(Ref<RigidBody> body);
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool enable);
    float breakForce() const { return breakForce_; }
    void setBreakForce(float force);
    // Bumped whenever any joint's break force changes: unchanged means every
    // joint still has the break force it had. It only grows, so is never reset.
    static std::uint64_t breakForceChanges() { return breakForceChanges_; }
    float breakTorque() const { return breakTorque_; }
    void setBreakTorque(float torque);

    // What the joint applied to the connected body over the last step.
    Vec2 reactionForce() const;
    float reactionTorque() const;
    RigidBody* attachedRigidBody() const;
    bool inWorld() const { return joint_ != nullptr; }
    bool broken() const { return broken_; }
    // The values taken from the poses have been taken; a rebuilt joint that
    // was configured keeps the ones it was given instead of taking them again.
    bool configured() const { return !needsConfigure_; }
    void setConfigured(bool configured);

    void onEnabled() override;
    void onDisabled() override;

  protected:
    // Builds the Box2D joint between the bodies the frame prepared.
    virtual b2Joint* create(detail::JointFrame& frame) = 0;
    // Takes values that are configured automatically from the current poses
    // (done at the first build, and after the bodies or anchors change).
    virtual void configure(const detail::JointFrame& frame) {}
    // Recreates the Box2D joint before the world is next used.
    void rebuild();
    // Values taken from the poses must be taken again.
    void reconfigure();
    // Automatic values are still to be taken: read them from the poses now.
    bool configurePending() const { return needsConfigure_; }
    b2Joint* box2dJoint() const { return joint_; }
    // The bodies the Box2D joint joins, while there is one.
    const b2Body* jointBodyA() const { return joint_ ? jointBodyA_ : nullptr; }
    const b2Body* jointBodyB() const { return joint_ ? jointBodyB_ : nullptr; }
    // Refreshes a softness that depends on the bodies' masses.
    virtual void massChanged() {}
    // The rotation of the connected body (0 for the world) less this one's.
    float relativeRotation() const;

  private:
    friend struct detail::WorldImpl;
    friend class RigidBody;
    bool tryBuild();
    void destroyJoint();
    void updateBreakable();
    void breakNow();
    static inline std::uint64_t breakForceChanges_ = 0;

    Ref<RigidBody> connectedBody_;
    bool hasConnectedBody_ = false;
    bool enableCollision_ = false;
    detail::WorldImpl* world_ = nullptr;
    bool broken_ = false;
    bool dirty_ = false;
    bool waiting_ = false;
    bool needsConfigure_ = true;
    int index_ = -1;
    int breakableIndex_ = -1;
    // What it applied in the step it broke in.
    Vec2 lastForce_;
    float lastTorque_ = 0;

    // What a body part's frame reads comes last and from a line's start, so
    // that with the first fields of the joint types below (a hinge's limits)
    // it shares one line of memory. The step's break check reads a copy of the
    // Box2D joint and the limits that the world keeps. The bodies are
    // the Box2D joint's own, kept here while it exists so that reading their
    // angles need not go through the joint, which lies in lines of its own.
    alignas(64) b2Joint* joint_ = nullptr;
    b2Body* jointBodyA_ = nullptr;
    b2Body* jointBodyB_ = nullptr;
    float breakForce_ = kInfinity;
    float breakTorque_ = kInfinity;
};

// A joint with a point on each body: anchor in its own object's space,
// connectedAnchor in the connected object's space (a world point without a
// connected body). With autoConfigureConnectedAnchor the connected anchor is
// put where the anchor is when the joint is made or reconnected.
class AnchoredJoint : public Joint {
    QM_COMPONENT(AnchoredJoint)
  public:
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 anchor);
    Vec2 connectedAnchor() const;
    void setConnectedAnchor(Vec2 anchor);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void setAutoConfigureConnectedAnchor(bool autoConfigure);

  protected:
    void configure(const detail::JointFrame& frame) override;
    // Puts both anchors into the frame's body-space anchors.
    void placeAnchors(detail::JointFrame& frame) const;
    // The anchors' world points, now.
    Vec2 worldAnchor() const;
    Vec2 worldConnectedAnchor() const;

  private:
    Vec2 computedConnectedAnchor() const;
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    bool autoConfigureConnectedAnchor_ = true;
};

}  // namespace eng
