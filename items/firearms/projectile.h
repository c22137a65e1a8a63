#pragma once
#include <string>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class RigidBody;
class TrailRenderer;
}  // namespace eng

namespace Quillmoor {

// A fired object: remembers its flight velocity and decides what its first
// contact does (push and wound a stickman, set off an explosive, bounce,
// stick, vanish or shrink away); may explode when it goes.
class Projectile : public eng::Component {
    QM_COMPONENT(Projectile)
  public:
    // The template made where an exploding projectile goes; nothing is made
    // while it does not exist.
    static constexpr const char* kExplosionTemplate = "Explosives/Explosion";
    static inline std::string ExplosionTemplate = kExplosionTemplate;
    static void ResetStatics() { ExplosionTemplate = kExplosionTemplate; }

    float _pushForce = 0;
    float _pushForceRandomOffset = 0;
    eng::Ref<eng::RigidBody> _rigidBody;
    eng::Vec2 _velocity;
    eng::Ref<eng::TrailRenderer> _trailRenderer;
    float _initialWidth = 1;
    eng::Vec2 _initialLocalScale{1, 1};
    bool HasDelayDestroy = false;
    bool PreventFurtherCollisionLogic = false;
    bool HasRicochet = false;
    bool MustExplode = false;
    bool IsSticky = false;
    eng::Ref<eng::GameObject> _explosion;

    void onCreated() override;
    void onFirstFrame() override;
    void onUpdate() override;
    void onPhysicsStep() override;
    void onContactBegin(const eng::Collision& collision) override;
    void onDestroyed() override;

  private:
    bool ricochet(const eng::Collision& collision);
    void hit(const eng::Collision& collision);
    void stick(const eng::Collision& collision);
    void remove();
};

}  // namespace Quillmoor
