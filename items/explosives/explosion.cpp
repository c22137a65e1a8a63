#include "items/explosives/explosion.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "core/audio/audio.h"
#include "core/settings/settings.h"
#include "engine/audio/audio_fields.h"
#include "engine/camera/camera_rig.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/util/random.h"
#include "items/explosives/explosion_reach.h"
#include "items/explosives/explosives.h"
#include "items/explosives/parent_lookup.h"
#include "items/explosives/segment_crossing.h"
#include "items/glass/glass.h"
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
    // Glass panes never shield.
    return body && c.gameObject().tag == "Plank" &&
           !body->gameObject().getComponentInChildren<Glass>(true);
}

// Where a shield stands: its plank's centre line, or for a plain board
// tagged as a plank, the long centre line of its box.
std::optional<ExplosionReach::Segment> shieldLine(const eng::Collider& shield) {
    if (auto line = ExplosionReach::PlankLine(*shield.attachedRigidBody())) return line;
    auto* box = dynamic_cast<const eng::BoxCollider*>(&shield);
    if (!box) return std::nullopt;
    eng::Vec2 half = box->size() * 0.5f;
    eng::Vec2 along = half.x >= half.y ? eng::Vec2{half.x, 0} : eng::Vec2{0, half.y};
    const eng::Transform& t = shield.transform();
    return ExplosionReach::Segment{t.transformPoint(box->offset() - along),
                                   t.transformPoint(box->offset() + along)};
}

}  // namespace

// One blast's centre and radius, and what it has learnt about the objects in
// reach: a crowd of stickmen puts many colliders under the same few parents.
struct Explosion::Blast {
    Blast(eng::Vec2 c, float r) : centre(c), radius(r) {}
    eng::Vec2 centre;
    float radius;
    ParentLookup<Explosives> explosives;
    ParentLookup<BodyPart> bodyParts;
    ParentLookup<Stickman> stickmen;
    ParentLookup<Glass> glass;
    // Each stickman is knocked out once, for one drawn time, once its parts
    // have been torn off.
    std::unordered_set<const Stickman*> knockedOut;
    std::vector<eng::Ref<Stickman>> toKnockOut;
};

void Explosion::onFirstFrame() {
    eng::Vec2 centre = transform().position().xy();
    float radius = Settings::ExplosionsRadius;
    if (Settings::CameraShake.on())
        if (eng::CameraRig* rig = eng::CameraRig::instance()) rig->shake("Explosion");
    std::vector<eng::Collider*> reached = gather(centre, radius);
    if (Settings::ExplosionsBlockedByPlanksAndBeams.on()) dropShielded(reached, centre);
    Blast blast(centre, radius);
    for (eng::Collider* c : reached) strike(blast, *c);
    for (const eng::Ref<Stickman>& s : blast.toKnockOut)
        if (s) s->Knockout(eng::Random::range(0.0f, 5.0f));
    for (eng::Collider* c : reached) setOff(blast, *c);
    if (Audio::Instance)
        Audio::Instance->MakeRandomlyPickedSound(ExplosionSounds, centre, nullptr, 1,
                                                 AudioSourcePriority::Collision);
}

std::vector<eng::Collider*> Explosion::gather(eng::Vec2 centre, float radius) const {
    if (!(radius > 0)) return {};
    return eng::Physics::overlapCircleAll(centre, radius);
}

// A collider is shielded when the way from the centre to its nearest point
// crosses a shield's line. A ray from the centre would meet the same shields
// (each line lies inside its shield), so the lines are tested directly; a
// shield the centre lies inside is not met by such a ray and shields nothing.
void Explosion::dropShielded(std::vector<eng::Collider*>& reached, eng::Vec2 centre) {
    std::vector<ExplosionReach::Segment> lines;
    for (const eng::Collider* c : reached)
        if (mayShield(*c) && c->closestPoint(centre) != centre)
            if (auto line = shieldLine(*c)) lines.push_back(*line);
    if (lines.empty()) return;
    std::erase_if(reached, [&](eng::Collider* c) {
        eng::Vec2 closest = c->closestPoint(centre);
        if (eng::distance(centre, closest) <= kTiny) return false;
        return std::any_of(lines.begin(), lines.end(), [&](const ExplosionReach::Segment& l) {
            return SegmentsCross(centre, closest, l.first, l.second);
        });
    });
}

void Explosion::strike(Blast& blast, eng::Collider& collider) {
    eng::RigidBody* body = collider.attachedRigidBody();
    if (!body) return;
    eng::Vec2 at = body->position();
    float falloff = 1 - eng::distance(at, blast.centre) / blast.radius;
    eng::GameObject& object = body->gameObject();
    if (falloff >= Settings::ExplosionRadiusPercentageDistanceToTearOffLimbs)
        if (BodyPart* part = blast.bodyParts.find(object); part && !part->IsTornOff)
            if (eng::Random::range(0, 2) == 1) part->TearOff(false);
    if (falloff >= 0.5f)
        if (Stickman* stickman = blast.stickmen.find(object))
            if (blast.knockedOut.insert(stickman).second) blast.toKnockOut.push_back(stickman);
    body->addForce(directionOrZero(blast.centre, at) * (Settings::ExplosionsForce * falloff));
}

void Explosion::setOff(Blast& blast, eng::Collider& collider) {
    if (Explosives* explosives = blast.explosives.find(collider.gameObject()))
        explosives->Explode();
    ExplosionReach::React(collider, blast.centre, blast.radius);
    if (Glass* glass = blast.glass.find(collider.gameObject())) shatter(blast, *glass, collider);
}

// Glass near the centre shatters harder; glass without a body of its own is
// only cracked.
void Explosion::shatter(const Blast& blast, Glass& glass, eng::Collider& collider) {
    float g = 0;
    if (collider.attachedRigidBody())
        g = 1 - eng::distance(collider.closestPoint(blast.centre), blast.centre) / blast.radius;
    if (auto* picture = glass.gameObject().getComponentInChildren<eng::SpriteRenderer>())
        glass.Explode(picture->bounds().center(), 10 * g);
}

}  // namespace Quillmoor
