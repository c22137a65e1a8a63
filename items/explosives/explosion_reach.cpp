#include "items/explosives/explosion_reach.h"

namespace Quillmoor {

namespace {
ExplosionReach::PlankLineFinder& plankLineFinder() {
    static ExplosionReach::PlankLineFinder f;
    return f;
}
std::vector<ExplosionReach::Reaction>& reactions() {
    static std::vector<ExplosionReach::Reaction> r;
    return r;
}
}  // namespace

bool ExplosionReach::SetPlankLineFinder(PlankLineFinder finder) {
    plankLineFinder() = std::move(finder);
    return true;
}

bool ExplosionReach::AddReaction(Reaction reaction) {
    reactions().push_back(std::move(reaction));
    return true;
}

std::optional<ExplosionReach::Segment> ExplosionReach::PlankLine(eng::RigidBody& body) {
    if (!plankLineFinder()) return std::nullopt;
    return plankLineFinder()(body);
}

void ExplosionReach::React(eng::Collider& collider, eng::Vec2 centre, float radius) {
    for (const Reaction& r : reactions()) r(collider, centre, radius);
}

}  // namespace Quillmoor
