#pragma once
#include <optional>

#include "engine/math/vec.h"

namespace eng {
class Collider;
class RigidBody;
}  // namespace eng

namespace Quillmoor {

// A body a building tool may act on near the pointer: the collider picked
// there, its body, and the collider's closest point to the pointer in the
// body's own space.
struct BodyPick {
    eng::Collider* collider = nullptr;
    eng::RigidBody* body = nullptr;
    eng::Vec2 localPoint;

    // None over the interface, on empty space, on a collider without a body
    // and on liquid particles.
    static std::optional<BodyPick> At(eng::Vec2 pointer);
    // Where the pointer meets the collider, in the body's space.
    static eng::Vec2 LocalPoint(const eng::Collider& collider, const eng::RigidBody& body,
                                eng::Vec2 pointer);
};

}  // namespace Quillmoor
