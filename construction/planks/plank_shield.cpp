// An explosion is shielded by a plank or beam where its centre line stands.
#include "construction/planks/plank.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "items/explosives/explosion_reach.h"

namespace Quillmoor {
namespace {

[[maybe_unused]] const bool findsPlankLines = ExplosionReach::SetPlankLineFinder(
    [](eng::RigidBody& body) -> std::optional<ExplosionReach::Segment> {
        Plank* plank = body.gameObject().getComponentInChildren<Plank>(true);
        if (!plank) return std::nullopt;
        const eng::Transform& t = plank->transform();
        return ExplosionReach::Segment{t.transformPoint(plank->From), t.transformPoint(plank->To)};
    });

}  // namespace
}  // namespace Quillmoor
