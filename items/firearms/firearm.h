#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/template_ref.h"
#include "items/handheld/handheld.h"
#include "items/handheld/usable.h"
#include "ragdoll/hands/hand.h"

namespace eng {
class Animator;
class Collider;
class ParticleSystem;
}  // namespace eng

namespace Quillmoor {

class Stickman;

// A handheld that, used, throws projectiles out of its muzzle with an impulse,
// kicks itself back, flashes, shakes the camera, ejects a case and sounds.
class Firearm : public Handheld, public IUsable {
    QM_COMPONENT(Firearm)
  public:
    std::optional<std::string> _wireCode;
    bool _isAutomatic = false;
    // Fired by this gun and not yet gone; pruned at every shot.
    std::vector<eng::Ref<eng::GameObject>> ShotProjectiles;
    eng::Ref<eng::ParticleSystem> _shotParticleSystem;
    eng::TemplateRef _shellTemplate;
    eng::Ref<eng::GameObject> _shellSpawnPoint;
    eng::Vec2 _shellForce{6, 8};
    float _shellRotation = 3600;
    int _projectilesPerShot = 1;
    float _spreadAngle = 0;
    const eng::AudioClip* _reloadSound = nullptr;
    eng::Ref<eng::GameObject> _projectileSpawnPoint;
    eng::TemplateRef _projectile;
    float _recoilForce = 2;
    float _equippedRecoilMultiplier = 2;
    float _projectileForce = 1;
    float _fireRate = 0.1f;
    float _fireRateTimer = 0;
    eng::Ref<eng::Animator> Animator;

    // The object the possess tool drives, if any: a possessed gun is not kicked
    // back. Filled in by the tool.
    static inline std::function<eng::GameObject*()> PossessedObject;

    const std::optional<std::string>& WireCode() const override { return _wireCode; }
    void SetWireCode(std::optional<std::string> code) override { _wireCode = std::move(code); }
    // One shot unless the gun is still cooling down.
    void Use() override;
    bool IsAutomatic() const override { return _isAutomatic; }

    void SpawnShell();
    void PlayReloadSound();

    void onCreated() override;
    void onUpdate() override;
    void onContactBegin(const eng::Collision& collision) override;

  private:
    // Kept between shots so that a shot allocates no lists of its own; valid
    // during a shot only.
    std::vector<eng::Collider*> ownColliders_, shotColliders_;
    void Shoot();
    void flashMuzzle();
    void fireProjectile(std::vector<eng::Collider*>& shot);
    void launch(eng::GameObject& projectile) const;
    void kickBack() const;
    void ignoreTheOtherGunsShots(const std::vector<eng::Collider*>& shot) const;
    // The right axis, turned round when the gun is mirrored.
    eng::Vec2 forward() const;
    bool possessed() const;
    Stickman* holder() const;
};

}  // namespace Quillmoor
