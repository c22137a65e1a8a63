#include "effects/blood/blood.h"

#include "core/settings/settings.h"
#include "effects/stains/splatter.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/util/random.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(Blood, eng::ExecutionOrder::Default, f("_splats", &Blood::_splats);
                  f("_particleSystem", &Blood::_particleSystem); f("_bodyPart", &Blood::_bodyPart));

void Blood::onCreated() {
    _particleSystem = getComponent<eng::ParticleSystem>();
    _bodyPart = gameObject().getComponentInParent<BloodSource>();
}

void Blood::onFirstFrame() {
    UpdateGravity();
}

// 1 at the default gravity of -10; drops fall upward when gravity does.
void Blood::UpdateGravity() {
    if (eng::ParticleSystem* emitter = _particleSystem.get())
        emitter->gravityModifier = Settings::Gravity / -10.0f;
}

void Blood::onLateUpdate() {
    BloodSource* part = _bodyPart.get();
    eng::ParticleSystem* emitter = _particleSystem.get();
    if (!part || !emitter) return;
    if (part->BloodLeft() <= 0)
        emitter->stop();
    else if (!emitter->isPlaying())
        emitter->play();
}

namespace {
Splatter* splatterOf(eng::Collider& collider) {
    if (eng::RigidBody* body = collider.attachedRigidBody())
        return body->gameObject().getComponentInChildren<Splatter>();
    return collider.gameObject().getComponentInParent<Splatter>();
}
}  // namespace

void Blood::onParticleCollision(eng::GameObject& other) {
    eng::ParticleSystem* emitter = _particleSystem.get();
    if (!emitter || _splats.empty()) return;
    emitter->getCollisionEvents(other, _collisionEvents);
    for (const eng::ParticleCollisionEvent& event : _collisionEvents) {
        const float chance = Settings::StainPerDropChance;
        if (chance <= 0 || eng::Random::range(0.0f, 100.0f) > chance) continue;
        auto* collider = dynamic_cast<eng::Collider*>(event.collider.get());
        Splatter* splatter = collider ? splatterOf(*collider) : nullptr;
        if (!splatter) continue;
        const eng::Vec2 point = collider->closestPoint(event.intersection);
        const eng::TemplateRef& stain = _splats[eng::Random::range(0, int(_splats.size()))];
        // In front: behind is for a driver's blood, and there are no vehicles yet.
        splatter->AddSplat(stain, {point, 0}, false);
        return;
    }
}

}  // namespace Quillmoor
