#include "items/explosives/explosion.h"

#include <algorithm>

#include "core/audio/audio.h"
#include "core/settings/settings.h"
#include "engine/audio/audio_fields.h"
#include "engine/camera/camera_rig.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/util/random.h"
#include "items/explosives/explosion_reach.h"
#include "items/explosives/explosives.h"
#include "items/explosives/segment_crossing.h"
#include "ragdoll/body_part.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(Explosion, eng::ExecutionOrder::Default,
                  f("ExplosionSounds", &Explosion::ExplosionSounds));

namespace {

constexpr float kTiny = 0.00001f;

eng::Vec2 directionOrZero(eng::Vec2 from, eng::Vec2 to) {
    eng::Vec2 d = to - from;
    return d.magnitude() <= kTiny ? eng::Vec2{} : d.normalized();
}

// A collider that may stand between the blast and what lies behind it.
bool mayShield(const eng::Collider& c) {
    eng::RigidBody* body = c.attachedRigidBody();
    return body && c.gameObject().tag == "Plank" && !ExplosionReach::IsGlass(*body);
}

// A plank known by its centre line shields what the line cuts off; a body
// tagged as a plank without one shields what lies beyond its near face.
bool shields(const eng::RaycastHit& hit, const eng::Collider& target, eng::Vec2 centre,
             eng::Vec2 closest) {
    if (!hit.collider || !mayShield(*hit.collider)) return false;
    if (auto line = ExplosionReach::PlankLine(*hit.collider->attachedRigidBody()))
        return SegmentsCross(centre, closest, line->first, line->second);
    return hit.collider.get() != &target && hit.distance < eng::distance(centre, closest);
}

}  // namespace

void Explosion::onFirstFrame() {
    eng::Vec2 centre = transform().position().xy();
    float radius = Settings::ExplosionsRadius;
    if (Settings::CameraShake.on())
        if (eng::CameraRig* rig = eng::CameraRig::instance()) rig->shake("Explosion");
    std::vector<eng::Collider*> reached = gather(centre, radius);
    if (Settings::ExplosionsBlockedByPlanksAndBeams.on()) dropShielded(reached, centre, radius);
    for (eng::Collider* c : reached) strike(*c, centre, radius);
    for (eng::Collider* c : reached) setOff(*c, centre, radius);
    if (Audio::Instance)
        Audio::Instance->MakeRandomlyPickedSound(ExplosionSounds, centre, nullptr, 1,
                                                 AudioSourcePriority::Collision);
}

std::vector<eng::Collider*> Explosion::gather(eng::Vec2 centre, float radius) const {
    if (!(radius > 0)) return {};
    return eng::Physics::overlapCircleAll(centre, radius);
}

// Rays are cast only when something in reach can shield at all: a shield
// that a ray of the blast's length meets must itself lie in reach.
void Explosion::dropShielded(std::vector<eng::Collider*>& reached, eng::Vec2 centre, float radius) {
    if (std::none_of(reached.begin(), reached.end(),
                     [](const eng::Collider* c) { return mayShield(*c); }))
        return;
    std::erase_if(reached, [&](eng::Collider* c) {
        eng::Vec2 closest = c->closestPoint(centre);
        eng::Vec2 d = directionOrZero(centre, closest);
        if (d == eng::Vec2{}) return false;
        for (const eng::RaycastHit& hit : eng::Physics::raycastAll(centre, d, radius))
            if (shields(hit, *c, centre, closest)) return true;
        return false;
    });
}

void Explosion::strike(eng::Collider& collider, eng::Vec2 centre, float radius) {
    eng::RigidBody* body = collider.attachedRigidBody();
    if (!body) return;
    eng::Vec2 at = body->position();
    float falloff = 1 - eng::distance(at, centre) / radius;
    eng::GameObject& object = body->gameObject();
    if (falloff >= Settings::ExplosionRadiusPercentageDistanceToTearOffLimbs)
        if (auto* part = object.getComponentInParent<BodyPart>())
            if (eng::Random::range(0, 2) == 1) part->TearOff(false);
    if (falloff >= 0.5f)
        if (auto* stickman = object.getComponentInParent<Stickman>())
            stickman->Knockout(eng::Random::range(0.0f, 5.0f));
    body->addForce(directionOrZero(centre, at) * (Settings::ExplosionsForce * falloff));
}

void Explosion::setOff(eng::Collider& collider, eng::Vec2 centre, float radius) {
    if (auto* explosives = collider.gameObject().getComponentInParent<Explosives>())
        explosives->Explode();
    ExplosionReach::React(collider, centre, radius);
}

}  // namespace Quillmoor
