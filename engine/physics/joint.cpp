#include "engine/physics/joint.h"

#include <cmath>

#include "engine/physics/box2d/joint_frame.h"
#include "engine/physics/box2d/world_impl.h"
#include "engine/physics/physics_limits.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"

namespace eng {

QM_COMPONENT_TYPE(
    Joint, ExecutionOrder::Default,
    f.property("connectedBody", &Joint::connectedBody, &Joint::setConnectedBody),
    f.property("enableCollision", &Joint::enableCollision, &Joint::setEnableCollision),
    f.property("breakForce", &Joint::breakForce, &Joint::setBreakForce),
    f.property("breakTorque", &Joint::breakTorque, &Joint::setBreakTorque),
    f.property("configured", &Joint::configured, &Joint::setConfigured).restoredLast());

QM_COMPONENT_TYPE(AnchoredJoint, ExecutionOrder::Default, f.base<Joint>(),
                  f.property("anchor", &AnchoredJoint::anchor, &AnchoredJoint::setAnchor),
                  f.property("connectedAnchor", &AnchoredJoint::connectedAnchor,
                             &AnchoredJoint::setConnectedAnchor),
                  f.property("autoConfigureConnectedAnchor",
                             &AnchoredJoint::autoConfigureConnectedAnchor,
                             &AnchoredJoint::setAutoConfigureConnectedAnchor));

Joint::~Joint() = default;

void Joint::onEnabled() {
    world_ = &PhysicsWorld::of(scene()).impl();
    world_->addJoint(*this);
}

void Joint::onDisabled() {
    destroyJoint();
    if (world_) world_->removeJoint(*this);
}

void Joint::rebuild() {
    if (world_) world_->markDirty(*this);
}

void Joint::reconfigure() {
    needsConfigure_ = true;
    rebuild();
}

void Joint::setConnectedBody(Ref<RigidBody> body) {
    connectedBody_ = body;
    hasConnectedBody_ = static_cast<bool>(body);
    reconfigure();
}

void Joint::setConfigured(bool configured) {
    if (configured == !needsConfigure_) return;
    needsConfigure_ = !configured;
    rebuild();
}

void Joint::setEnableCollision(bool enable) {
    if (enable == enableCollision_) return;
    enableCollision_ = enable;
    rebuild();
}

void Joint::setBreakForce(float force) {
    const float next = std::isnan(force) ? kInfinity : force;
    if (!sameBits(next, breakForce_)) ++breakForceChanges_;
    breakForce_ = next;
    updateBreakable();
}

void Joint::setBreakTorque(float torque) {
    breakTorque_ = std::isnan(torque) ? kInfinity : torque;
    updateBreakable();
}

void Joint::updateBreakable() {
    if (world_ && index_ >= 0)
        world_->setBreakable(*this, breakForce_ < kInfinity || breakTorque_ < kInfinity);
}

Vec2 Joint::reactionForce() const {
    if (!joint_) return broken_ ? lastForce_ : Vec2{};
    b2Vec2 f = joint_->GetReactionForce(1.0f / world_->lastDt);
    return {f.x, f.y};
}

float Joint::reactionTorque() const {
    if (!joint_) return broken_ ? lastTorque_ : 0;
    return joint_->GetReactionTorque(1.0f / world_->lastDt);
}

RigidBody* Joint::attachedRigidBody() const {
    return getComponent<RigidBody>();
}

float Joint::relativeRotation() const {
    float other = 0;
    if (RigidBody* b = connectedBody_.get()) other = b->rotation();
    RigidBody* own = attachedRigidBody();
    return other - (own ? own->rotation() : transform().rotation());
}

void Joint::destroyJoint() {
    if (!joint_) return;
    b2Joint* j = joint_;
    joint_ = nullptr;
    world_->refreshBreakCheck(*this);
    world_->world.DestroyJoint(j);
}

bool Joint::tryBuild() {
    if (joint_) return true;
    if (broken_ || !world_ || !isActiveAndEnabled()) return false;
    RigidBody* own = getComponent<RigidBody>();
    if (!own || !own->body_) return false;
    RigidBody* other = nullptr;
    if (hasConnectedBody_) {
        // A connected body that is gone leaves the joint out, not pinned to the world.
        other = connectedBody_.get();
        if (!other || !other->body_ || other == own) return false;
    }
    detail::JointFrame f;
    f.joint = this;
    f.world = &world_->world;
    f.bodyA = own->body_;
    f.bodyB = other ? other->body_ : world_->ground;
    f.ground = world_->ground;
    f.ownTransform = &own->transform();
    Vec3 s = own->transform().lossyScale();
    f.ownScale = {s.x, s.y};
    if (other) {
        f.connectedTransform = &other->transform();
        Vec3 cs = other->transform().lossyScale();
        f.connectedScale = {cs.x, cs.y};
    }
    f.mirrored = own->transform().mirrored();
    f.collideConnected = enableCollision_;
    if (needsConfigure_) {
        configure(f);
        needsConfigure_ = false;
    }
    joint_ = create(f);
    world_->refreshBreakCheck(*this);
    if (!joint_) return false;
    jointBodyA_ = joint_->GetBodyA();
    jointBodyB_ = joint_->GetBodyB();
    return true;
}

void Joint::breakNow() {
    destroyJoint();
    broken_ = true;
    if (world_) world_->setBreakable(*this, false);
    Ref<Joint> self(this);
    Ref<GameObject> alive(&gameObject());
    const auto& components = gameObject().components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->isActiveAndEnabled())
            Scene::safeCall(*c, "joint break", [&] { c->onJointBreak(*this); });
        if (!alive || !self) return;
    }
    scene().destroy(this);
}

// --- anchored joints ---------------------------------------------------------

void AnchoredJoint::setAnchor(Vec2 anchor) {
    anchor_ = anchor;
    if (autoConfigureConnectedAnchor_)
        reconfigure();
    else
        rebuild();
}

Vec2 AnchoredJoint::computedConnectedAnchor() const {
    Vec2 world = transform().transformPoint(anchor_);
    RigidBody* other = connectedBody().get();
    return other ? other->transform().inverseTransformPoint(world) : world;
}

Vec2 AnchoredJoint::connectedAnchor() const {
    return autoConfigureConnectedAnchor_ && configurePending() ? computedConnectedAnchor()
                                                               : connectedAnchor_;
}

void AnchoredJoint::setConnectedAnchor(Vec2 anchor) {
    connectedAnchor_ = anchor;
    rebuild();
}

void AnchoredJoint::setAutoConfigureConnectedAnchor(bool autoConfigure) {
    if (autoConfigure == autoConfigureConnectedAnchor_) return;
    if (autoConfigure) {
        autoConfigureConnectedAnchor_ = true;
        reconfigure();
    } else {
        // Keeps the anchor where it is now.
        connectedAnchor_ = connectedAnchor();
        autoConfigureConnectedAnchor_ = false;
        rebuild();
    }
}

void AnchoredJoint::configure(const detail::JointFrame& f) {
    if (autoConfigureConnectedAnchor_) connectedAnchor_ = f.worldToConnected(f.ownToWorld(anchor_));
}

// An anchor out of bounds would give Box2D lever arms its solver overflows on.
void AnchoredJoint::placeAnchors(detail::JointFrame& f) const {
    Vec2 a = detail::scaled(anchor_, f.ownScale);
    f.localAnchorA = detail::toB2(PhysicsLimits::point(a).value_or(Vec2{}));
    Vec2 b = f.connectedTransform ? detail::scaled(connectedAnchor_, f.connectedScale)
                                  : connectedAnchor_;
    f.localAnchorB = detail::toB2(PhysicsLimits::point(b).value_or(Vec2{}));
}

Vec2 AnchoredJoint::worldAnchor() const {
    return transform().transformPoint(anchor_);
}

Vec2 AnchoredJoint::worldConnectedAnchor() const {
    Vec2 a = connectedAnchor();
    RigidBody* other = connectedBody().get();
    return other ? other->transform().transformPoint(a) : a;
}

}  // namespace eng
