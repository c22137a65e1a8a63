#include "items/firearms/firearm.h"

#include <algorithm>
#include <cmath>

#include "core/audio/audio.h"
#include "core/services/time_stamper.h"
#include "core/settings/settings.h"
#include "engine/animation/animation_event_receivers.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_fields.h"
#include "engine/camera/camera_rig.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/time/time.h"
#include "engine/util/random.h"
#include "items/firearms/known_template.h"
#include "items/handheld/wire_code_field.h"
#include "ragdoll/hands/hand.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(
    Firearm, 0,
    f.base<Handheld>()("WireCode", &Firearm::_wireCode)("IsAutomatic", &Firearm::_isAutomatic)(
        "ShotProjectiles", &Firearm::ShotProjectiles)("_shotParticleSystem",
                                                      &Firearm::_shotParticleSystem)(
        "_shellTemplate", &Firearm::_shellTemplate)("_shellSpawnPoint", &Firearm::_shellSpawnPoint)(
        "_shellForce", &Firearm::_shellForce)("_shellRotation", &Firearm::_shellRotation)(
        "_projectilesPerShot", &Firearm::_projectilesPerShot)(
        "_spreadAngle", &Firearm::_spreadAngle)("_reloadSound", &Firearm::_reloadSound)(
        "_projectileSpawnPoint", &Firearm::_projectileSpawnPoint)("_projectile",
                                                                  &Firearm::_projectile)(
        "_recoilForce", &Firearm::_recoilForce)("_equippedRecoilMultiplier",
                                                &Firearm::_equippedRecoilMultiplier)(
        "_projectileForce", &Firearm::_projectileForce)("_fireRate", &Firearm::_fireRate)(
        "_fireRateTimer", &Firearm::_fireRateTimer)("Animator", &Firearm::Animator));

namespace {
// The "Use" animation ejects the case and plays the reload at its own moments.
[[maybe_unused]] const bool kEventsRegistered =
    eng::AnimationEventReceivers::add<Firearm>("SpawnShell", &Firearm::SpawnShell) &&
    eng::AnimationEventReceivers::add<Firearm>("PlayReloadSound", &Firearm::PlayReloadSound);

eng::GameObject* spawnStamped(const eng::TemplateRef& what, eng::Vec2 at, float rotation) {
    eng::Scene* scene = eng::Scene::current();
    if (!scene || !IsKnownTemplate(what.path)) return nullptr;
    eng::GameObject* obj = eng::Templates::instantiate(*scene, what.path, at);
    obj->transform().setRotation(rotation);
    if (!obj->getComponent<TimeStamper>()) obj->addComponent<TimeStamper>();
    return obj;
}

void ignoreAll(const std::vector<eng::Collider*>& colliders, eng::Collider& collider) {
    for (eng::Collider* mine : colliders) eng::Physics::ignoreCollision(*mine, collider);
}
}  // namespace

void Firearm::onCreated() {
    Handheld::onCreated();
    Animator = gameObject().getComponentInChildren<eng::Animator>(true);
    // Spent cases lie on the "Garbage" layer and never meet each other: a heap
    // of them would cost the world more than everything else in it.
    int garbage = eng::Layers::index("Garbage");
    if (garbage >= 0) eng::Physics::ignoreLayerCollision(garbage, garbage);
}

void Firearm::onUpdate() {
    if (_fireRateTimer > 0) _fireRateTimer -= eng::Time::deltaTime();
}

void Firearm::onContactBegin(const eng::Collision& collision) {
    if (Hand || !collision.otherObject) return;
    if (collision.otherObject->layer != eng::Layers::index("Environment")) return;
    float chance = Settings::RandomItemUseWhenItCollidesChance;
    if (chance > 0 && eng::Random::range(0.0f, 100.0f) <= chance) Use();
}

void Firearm::Use() {
    if (_fireRateTimer > 0) return;
    if (eng::Animator* animator = Animator.get()) animator->play("Use", -1, 0);
    Shoot();
    _fireRateTimer = _fireRate;
}

Stickman* Firearm::holder() const {
    Quillmoor::Hand* hand = Hand.get();
    return hand ? hand->Stickman.get() : nullptr;
}

bool Firearm::possessed() const {
    return PossessedObject && PossessedObject() == &gameObject();
}

eng::Vec2 Firearm::forward() const {
    eng::Vec2 right = transform().right();
    return transform().lossyScale().x > 0 ? right : -right;
}

void Firearm::flashMuzzle() {
    eng::ParticleSystem* flash = _shotParticleSystem.get();
    if (!flash) return;
    eng::Transform* parent = transform().parent();
    float holderScale = (parent ? *parent : transform()).lossyScale().x;
    eng::Transform& t = flash->transform();
    eng::Vec3 s = t.localScale();
    t.setLocalScale({s.x, std::fabs(s.y) * (holderScale >= 0 ? 1.0f : -1.0f), s.z});
    if (WeaponData.Name.empty() || WeaponData.HasMuzzle) flash->play();
}

void Firearm::Shoot() {
    flashMuzzle();
    if (Settings::CameraShake.on())
        if (eng::CameraRig* rig = eng::CameraRig::instance()) rig->shake(0);
    ownColliders_ = gameObject().getComponentsInChildren<eng::Collider>(true);
    shotColliders_.clear();
    for (int i = 0; i < _projectilesPerShot; ++i) fireProjectile(shotColliders_);
    if (!Animator && !_shellTemplate.empty()) SpawnShell();
    if (!_useSounds.empty() && Audio::Instance)
        Audio::Instance->MakeRandomlyPickedSound(_useSounds, transform().position().xy(), nullptr,
                                                 1, AudioSourcePriority::Action);
}

void Firearm::fireProjectile(std::vector<eng::Collider*>& shot) {
    eng::GameObject* muzzle = _projectileSpawnPoint.get();
    eng::Transform& from = muzzle ? muzzle->transform() : transform();
    eng::GameObject* projectile = spawnStamped(_projectile, from.position().xy(), from.rotation());
    if (!projectile) return;
    std::erase_if(ShotProjectiles, [](const eng::Ref<eng::GameObject>& p) { return !p; });
    ShotProjectiles.emplace_back(projectile);
    if (eng::Collider* collider = projectile->getComponentInChildren<eng::Collider>(true)) {
        ignoreAll(ownColliders_, *collider);
        ignoreAll(shot, *collider);
        shot.push_back(collider);
    }
    if (Stickman* s = holder()) {
        if (!Settings::StickmansCanShootThemselves.on()) s->IgnoreCollisionWith(*projectile);
        ignoreTheOtherGunsShots(shot);
    }
    projectile->setActive(true);
    launch(*projectile);
    kickBack();
}

void Firearm::launch(eng::GameObject& projectile) const {
    float spread = _spreadAngle != 0 ? eng::Random::range(-_spreadAngle, _spreadAngle) : 0.0f;
    eng::Vec2 direction = eng::rotate(forward(), spread);
    direction = direction.magnitude() > 1e-5f ? direction.normalized() : eng::Vec2{};
    if (eng::RigidBody* body = projectile.getComponent<eng::RigidBody>()) {
        body->addForce(direction * _projectileForce, eng::ForceMode::Impulse);
        eng::Vec2 v = body->velocity();
        body->setRotation(std::atan2(v.y, v.x) * eng::kRad2Deg);
    }
}

// Once per projectile, so a shotgun kicks as hard as its pellets together.
void Firearm::kickBack() const {
    if (possessed()) return;
    if (eng::RigidBody* body = RigidBody.get())
        body->addForce(-forward() * (_recoilForce * (Hand ? _equippedRecoilMultiplier : 1.0f)),
                       eng::ForceMode::Impulse);
}

// Two guns of one stickman never shoot each other's projectiles.
void Firearm::ignoreTheOtherGunsShots(const std::vector<eng::Collider*>& shot) const {
    Quillmoor::Hand* other = Hand ? Hand->OtherHand() : nullptr;
    auto* gun = other ? dynamic_cast<Firearm*>(other->Handheld.get()) : nullptr;
    if (!gun || gun == this) return;
    for (const auto& p : gun->ShotProjectiles)
        if (eng::GameObject* theirs = p.get())
            for (eng::Collider* c : theirs->getComponentsInChildren<eng::Collider>(true))
                for (eng::Collider* mine : shot) eng::Physics::ignoreCollision(*mine, *c);
}

void Firearm::SpawnShell() {
    eng::GameObject* point = _shellSpawnPoint.get();
    eng::Transform& at = point ? point->transform() : transform();
    eng::GameObject* shell = spawnStamped(_shellTemplate, at.position().xy(), at.rotation());
    if (!shell) return;
    if (eng::Collider* collider = shell->getComponentInChildren<eng::Collider>(true))
        ignoreAll(gameObject().getComponentsInChildren<eng::Collider>(true), *collider);
    if (Stickman* s = holder()) s->IgnoreCollisionWith(*shell);
    shell->setActive(true);
    if (eng::RigidBody* body = shell->getComponent<eng::RigidBody>()) {
        body->addForce({eng::Random::range(-_shellForce.x, _shellForce.x),
                        eng::Random::range(0.5f * _shellForce.y, _shellForce.y)});
        body->setAngularVelocity(eng::Random::range(-_shellRotation, _shellRotation));
    }
}

void Firearm::PlayReloadSound() {
    if (_reloadSound && Audio::Instance)
        Audio::Instance->MakeSound(_reloadSound, transform().position().xy(), nullptr, 1,
                                   AudioSourcePriority::Collision);
}

}  // namespace Quillmoor
