#pragma once
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/math/vec.h"

namespace eng {
class Collider;
class RigidBody;
}  // namespace eng

namespace Quillmoor {

// What the folders above the items teach an explosion: where a plank's centre
// line lies, and how their objects react to a blast (balloons pop). Each is
// filled in once, at start-up, beside the owner's component registrations.
class ExplosionReach {
  public:
    using Segment = std::pair<eng::Vec2, eng::Vec2>;
    // The centre line in world space of the plank in the body's tree, if any.
    using PlankLineFinder = std::function<std::optional<Segment>(eng::RigidBody&)>;
    // Called for every collider the blast reaches: centre, radius.
    using Reaction = std::function<void(eng::Collider&, eng::Vec2, float)>;

    static bool SetPlankLineFinder(PlankLineFinder finder);
    static bool AddReaction(Reaction reaction);

    static std::optional<Segment> PlankLine(eng::RigidBody& body);
    static void React(eng::Collider& collider, eng::Vec2 centre, float radius);
};

}  // namespace Quillmoor
