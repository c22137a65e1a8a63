#pragma once
#include <array>
#include <cstddef>
#include <span>

#include "engine/math/vec.h"

namespace eng {

class Collider;
class RigidBody;
class GameObject;

enum class BodyType { Dynamic, Kinematic, Static };
enum class Interpolation { None, Interpolate };
enum class CollisionDetection { Discrete, Continuous };
// Force: applied over the next step. Impulse: an instant change of momentum.
enum class ForceMode { Force, Impulse };
enum class CapsuleDirection { Vertical, Horizontal };

// One point of a contact, seen from one of its two colliders: the normal points
// from the other collider toward this one. Impulses are those of the last step.
struct ContactPoint {
    Vec2 point;
    Vec2 normal;
    float separation = 0;
    float normalImpulse = 0;
    float tangentImpulse = 0;
};

// Delivered to onContactBegin/onContactEnd after the step that found it. The
// pointers are valid during the call only; keep Refs to hold on to them.
struct Collision {
    Collider* collider = nullptr;  // the collider of the object being told
    Collider* otherCollider = nullptr;
    RigidBody* rigidBody = nullptr;
    RigidBody* otherRigidBody = nullptr;
    // The other body's object, or the other collider's when it has no body.
    GameObject* otherObject = nullptr;
    std::array<ContactPoint, 2> points{};
    int contactCount = 0;
    // Velocity of this side minus the other's at the first contact point, as
    // it was before the step's solver changed it.
    Vec2 relativeVelocity;
    // Each body's own velocity at that moment (zero for a side without a body).
    Vec2 velocity;
    Vec2 otherVelocity;

    std::span<const ContactPoint> contacts() const {
        return {points.data(), static_cast<std::size_t>(contactCount)};
    }
};

// The gap between two colliders: negative when they overlap. normal points
// from A toward B, so pointB = pointA + normal * distance.
struct ColliderDistance {
    bool isValid = false;
    float distance = 0;
    Vec2 pointA;
    Vec2 pointB;
    Vec2 normal;
    bool isOverlapped() const { return isValid && distance < 0; }
};

}  // namespace eng
