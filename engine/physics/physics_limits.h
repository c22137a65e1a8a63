#pragma once
#include <optional>

#include "engine/math/vec.h"

namespace eng {

// How far and how strong anything handed to the simulation may be. A value
// that is not finite poisons Box2D for good (its broad phase, its solver, its
// assertions), and far beyond a room floats lose the precision a step needs
// or overflow when squared. The physics layer holds what it is given to these
// limits; game code making points from outside input may use them as well.
struct PhysicsLimits {
    static constexpr float kMaxCoordinate = 1e5f;  // world units from the origin
    static constexpr float kMaxMagnitude = 1e9f;   // forces, impulses, velocities, gravity

    // Each coordinate clamped into the simulated area (an infinity to its
    // edge); none when a coordinate is NaN, as it points nowhere.
    static std::optional<Vec2> point(Vec2 p);
    // A force, impulse, velocity or acceleration: longer ones are shortened to
    // kMaxMagnitude, keeping their direction; none when not finite.
    static std::optional<Vec2> amount(Vec2 v);
    static std::optional<float> amount(float v);
    static bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
};

}  // namespace eng
