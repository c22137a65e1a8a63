#pragma once
// What a joint kind needs to build its Box2D joint; included by physics sources only.
#include <box2d/box2d.h>

#include <cfloat>

#include "engine/physics/box2d/convert.h"
#include "engine/scene/transform.h"

namespace eng {
class Joint;
class RigidBody;
}  // namespace eng

namespace eng::detail {

// Body A is the joint's own body, body B the connected one (or the world).
// Anchors given in object space become body-frame points through the scale.
struct JointFrame {
    Joint* joint = nullptr;
    b2World* world = nullptr;
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    b2Body* ground = nullptr;  // a static body at the origin
    const Transform* ownTransform = nullptr;
    const Transform* connectedTransform = nullptr;  // none for the world
    Vec2 ownScale{1, 1};
    Vec2 connectedScale{1, 1};
    bool mirrored = false;
    bool collideConnected = false;
    b2Vec2 localAnchorA{0, 0};
    b2Vec2 localAnchorB{0, 0};

    Vec2 ownToWorld(Vec2 local) const { return ownTransform->transformPoint(local); }
    Vec2 connectedToWorld(Vec2 local) const {
        return connectedTransform ? connectedTransform->transformPoint(local) : local;
    }
    Vec2 worldToConnected(Vec2 world) const {
        return connectedTransform ? connectedTransform->inverseTransformPoint(world) : world;
    }
    // Body B's angle less body A's, radians.
    float relativeAngle() const { return bodyB->GetAngle() - bodyA->GetAngle(); }
    // An object-space direction of the own object as a body-frame unit vector.
    b2Vec2 ownAxis(float degrees) const {
        Vec2 d = scaled(rotate({1, 0}, degrees), ownScale).normalized();
        return d == Vec2{} ? b2Vec2(1, 0) : toB2(d);
    }
    template <class Def>
    void fill(Def& def) const {
        def.bodyA = bodyA;
        def.bodyB = bodyB;
        def.collideConnected = collideConnected;
        def.userData.pointer = reinterpret_cast<uintptr_t>(joint);
    }
};

// An angle captured from the poses flips sign with the mirroring of the own body.
inline float mirroredAngle(float degrees, bool capturedMirrored, bool mirroredNow) {
    return capturedMirrored == mirroredNow ? degrees : -degrees;
}

}  // namespace eng::detail

namespace eng::detail {

inline constexpr float kUnlimitedLength = FLT_MAX;

// Sets a distance joint's lengths in an order its clamping accepts, and wakes
// the bodies so the change shows.
inline void setLengths(b2DistanceJoint& j, float length, float minLength, float maxLength) {
    j.SetMaxLength(kUnlimitedLength);
    j.SetMinLength(minLength);
    j.SetMaxLength(maxLength);
    j.SetLength(length);
    j.GetBodyA()->SetAwake(true);
    j.GetBodyB()->SetAwake(true);
}

// Spring constants for a frequency in hertz; none (rigid) at frequency 0.
inline void linearSoftness(float frequency, float dampingRatio, const b2Body* a, const b2Body* b,
                           float& stiffness, float& damping) {
    stiffness = damping = 0;
    if (frequency > 0) b2LinearStiffness(stiffness, damping, frequency, dampingRatio, a, b);
}

}  // namespace eng::detail
