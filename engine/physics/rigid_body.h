#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/vec.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"

class b2Body;
class b2Contact;

namespace eng {

class PhysicsWorld;
namespace detail {
struct WorldImpl;
class ContinuousGate;
}  // namespace detail

// A body of the simulation. While simulated and not static it owns its
// object's transform: each step writes its pose there. Moving the transform by
// code teleports it; a static or non-simulated body just follows its transform.
// Colliders on its object and below (down to the next body) make its shape.
class alignas(64) RigidBody final : public Component {
    QM_COMPONENT(RigidBody)
  public:
    ~RigidBody() override;

    BodyType bodyType() const { return bodyType_; }
    void setBodyType(BodyType type);
    bool simulated() const { return simulated_; }
    void setSimulated(bool simulated);
    bool useAutoMass() const { return useAutoMass_; }
    void setUseAutoMass(bool autoMass);
    // With automatic mass, density times area of the colliders.
    float mass() const;
    void setMass(float mass);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);
    Interpolation interpolation() const { return interpolation_; }
    void setInterpolation(Interpolation mode);
    CollisionDetection collisionDetection() const { return collisionDetection_; }
    void setCollisionDetection(CollisionDetection mode);

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degreesPerSecond);

    // The body's own pose (ahead of an interpolated transform).
    Vec2 position() const;
    float rotation() const;
    // Teleports the body; a simulated one's transform follows after the next
    // step, a static or non-simulated one's at once.
    void setPosition(Vec2 p);
    void setRotation(float degrees);
    // Moves over the next step with the velocity that reaches the target, so
    // collisions and joints take part. A kinematic body stops there again.
    void movePosition(Vec2 target);
    void moveRotation(float degrees);

    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec2 localForce, ForceMode mode = ForceMode::Force);
    // Newton metres (or their impulse), counter-clockwise positive.
    void addTorque(float torque, ForceMode mode = ForceMode::Force);

    Vec2 worldCenterOfMass() const;
    Vec2 centerOfMass() const;  // in the body's frame
    Vec2 pointVelocity(Vec2 worldPoint) const;
    // About the centre of mass. Taken from the shapes and the mass unless set
    // (above 0): a body can resist turning more than its shape alone would.
    float inertia() const;
    void setInertia(float inertia);

    bool isAwake() const;
    void wakeUp();
    void sleep();
    // Asleep or awake; one not yet in the world starts as set.
    void setAwake(bool awake);
    // Nothing touches its colliders (triggers included): every contact query
    // answers none without reading the simulation's contacts.
    bool touchesNothing() const { return touchingCount_ == 0; }
    // How many touches any body has begun: while it reads the same, a body
    // found touching nothing still does. It only grows, so is never reset.
    static std::uint64_t touchesBegun() { return touchesBegun_; }
    bool isTouching(Ref<Collider> collider) const;
    bool isTouching(Collider& collider) const;
    bool isTouchingLayers(unsigned layerMask = 0xFFFFFFFFu) const;
    // The current touching contacts of its colliders (triggers excluded).
    std::vector<ContactPoint> contacts() const;
    // The first of them, as many as fit in `out`, without a list made each
    // time: how many it wrote.
    int contacts(std::span<ContactPoint> out) const;
    // The normal impulses of the points contacts(out) gives, in the same
    // order, without working out where the points lie: how many it wrote.
    int contactImpulses(std::span<float> out) const;
    const std::vector<Collider*>& attachedColliders() const;
    // Present in the simulation (active, enabled).
    bool inWorld() const { return body_ != nullptr; }

    void onEnabled() override;
    void onDisabled() override;

  private:
    friend struct detail::WorldImpl;
    friend class detail::ContinuousGate;
    friend class Collider;
    friend class Joint;
    bool followsTransform() const;
    void createBody();
    void destroyBody();
    void applyMass();
    void syncFromTransform();
    void beginPlan();
    void plan(Vec2 position, float degrees);
    void planStepWrite();
    void noteMovedByCode();
    // Bodies moved by code are left alone, when some may have been. A step's
    // pose still unwritten is written, or the interpolated one in its place.
    void planInterpolatedWrite(float alpha, bool codeMayHaveMoved);
    void writeIfPlanned();
    void prepareMoves(float dt, Vec2 gravity);
    void finishMoves();
    void touchingChanged(b2Contact& contact, bool began);
    const std::vector<b2Contact*>& touchingContacts() const;
    static inline std::uint64_t touchesBegun_ = 0;

    // What the passes over every body each step and frame read and write
    // comes first, a cache line at a time (a body starts one), so each pass
    // touches as few lines as it can. Beside the component's own fields:
    float depthZ_ = 0;  // the transform's z, kept as the pose is written
    Vec2 plannedPosition_;

    // What the game's reads, the moves and the writes' plans look at.
    BodyType bodyType_ = BodyType::Dynamic;
    bool simulated_ = true;
    bool freezeRotation_ = false;
    bool hasMoveTarget_ = false, hasRotationTarget_ = false, moving_ = false;
    bool inMovers_ = false;
    bool writePlanned_ = false;  // until written
    bool subtreeMoves_ = false;  // it or a body above it is written in this pass
    bool movedByCode_ = false;   // since the last write, noted before interpolating
    bool freshBody_ = false;     // its mass not yet applied
    int touchingCount_ = 0;      // touching contacts, from their begins and ends
    Interpolation interpolation_ = Interpolation::None;
    b2Body* body_ = nullptr;
    detail::WorldImpl* world_ = nullptr;
    // The nearest body above in the world, found when the bodies are sorted.
    RigidBody* parentBody_ = nullptr;
    float rotationTarget_ = 0;
    float angularDrag_ = 0.05f;
    float plannedRotation_ = 0;

    // The poses written and stepped, and what continuous collision keeps of them.
    // What the last write put into the transform, to tell code moves apart.
    std::uint64_t writtenVersion_ = 0;
    Vec2 writtenPosition_;
    float writtenRotation_ = 0;
    // Interpolation endpoints: the pose before and after the last step.
    Vec2 previousPosition_;
    float previousAngle_ = 0;
    Vec2 currentPosition_;
    float currentAngle_ = 0;
    std::uint32_t gateStep_ = 0;
    std::uint32_t gateSlowSince_ = 0, gateSlowLast_ = 0;  // the run of slow steps
    // Of its solid shapes, from the centre of mass: what continuous collision needs.
    float minExtent_ = 0, maxExtent_ = 0;

    // A kinematic body's velocity, given back after a move; a move to a point.
    Vec2 velocityBeforeMove_;
    float angularVelocityBeforeMove_ = 0;
    Vec2 moveTarget_;
    float gravityScale_ = 1;
    float linearDrag_ = 0;

    bool useAutoMass_ = false;
    float mass_ = 1;
    float inertia_ = 0;  // 0: from the shapes
    CollisionDetection collisionDetection_ = CollisionDetection::Discrete;
    Vec2 initialVelocity_;
    float initialAngularVelocity_ = 0;
    bool initialAwake_ = true;
    std::vector<Collider*> colliders_;
    int index_ = -1;
    int depth_ = 0;
    Vec3 scale_{1, 1, 1};
    std::uint32_t scaleGeneration_ = 0;
    // Its touching contacts in the order of its Box2D contact list, so that a
    // body in a pile, whose list is mostly boxes that merely overlap, is not
    // walked whole each time it is asked. A contact that ends leaves in
    // place; one that begins has the list found again when next asked.
    mutable std::vector<b2Contact*> touching_;
    mutable bool touchingKnown_ = false;
};

}  // namespace eng
