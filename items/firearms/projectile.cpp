#include "items/firearms/projectile.h"

#include <algorithm>

#include "core/audio/audio.h"
#include "core/services/shrink_and_destroy.h"
#include "engine/physics/collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/util/random.h"
#include "items/firearms/explodable.h"
#include "items/firearms/known_template.h"
#include "ragdoll/body_part.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(
    Projectile, 0,
    f("_pushForce", &Projectile::_pushForce)("_pushForceRandomOffset",
                                             &Projectile::_pushForceRandomOffset)(
        "_rigidBody", &Projectile::_rigidBody)("_velocity", &Projectile::_velocity)(
        "_trailRenderer", &Projectile::_trailRenderer)("_initialWidth", &Projectile::_initialWidth)(
        "_initialLocalScale", &Projectile::_initialLocalScale)(
        "HasDelayDestroy", &Projectile::HasDelayDestroy)("PreventFurtherCollisionLogic",
                                                         &Projectile::PreventFurtherCollisionLogic)(
        "HasRicochet", &Projectile::HasRicochet)("MustExplode", &Projectile::MustExplode)(
        "IsSticky", &Projectile::IsSticky)("_explosion", &Projectile::_explosion));

namespace {
constexpr float kDefaultPush = 50;
}  // namespace

void Projectile::onCreated() {
    gameObject().tag = "Projectile";
    _rigidBody = getComponent<eng::RigidBody>();
    _trailRenderer = gameObject().getComponentInChildren<eng::TrailRenderer>(true);
    if (eng::TrailRenderer* trail = _trailRenderer.get()) _initialWidth = trail->widthMultiplier;
    eng::Vec3 s = transform().localScale();
    _initialLocalScale = {s.x, s.y};
    if (_pushForce == 0) _pushForce = kDefaultPush;
    if (_pushForceRandomOffset == 0) _pushForceRandomOffset = kDefaultPush;
}

void Projectile::onFirstFrame() {
    if (eng::RigidBody* body = _rigidBody.get()) _velocity = body->velocity();
}

// The trail thins while the projectile shrinks away.
void Projectile::onUpdate() {
    eng::TrailRenderer* trail = _trailRenderer.get();
    if (!trail || _initialLocalScale.x == 0 || _initialLocalScale.y == 0) return;
    eng::Vec3 s = transform().localScale();
    trail->widthMultiplier =
        std::max(s.x / _initialLocalScale.x, s.y / _initialLocalScale.y) * _initialWidth;
}

void Projectile::onPhysicsStep() {
    if (eng::RigidBody* body = _rigidBody.get())
        if (body->velocity().sqrMagnitude() > 0.1f) _velocity = body->velocity();
}

void Projectile::onContactBegin(const eng::Collision& collision) {
    if (PreventFurtherCollisionLogic || !collision.otherCollider) return;
    if (ricochet(collision)) return;
    PreventFurtherCollisionLogic = true;
    hit(collision);
    stick(collision);
    remove();
}

bool Projectile::ricochet(const eng::Collision& collision) {
    if (!HasRicochet || collision.otherCollider->gameObject().tag == "Stickman") return false;
    if (eng::Random::range(0, 2) != 1) return false;
    eng::Vec2 at = transform().position().xy();
    if (Audio::Instance)
        Audio::Instance->MakeRandomlyPickedSound(Audio::Instance->RicochetSound, at, nullptr, 1,
                                                 AudioSourcePriority::UI);
    eng::Vec2 n = collision.contactCount > 0 ? collision.points[0].normal : eng::Vec2{};
    if (eng::RigidBody* body = _rigidBody.get())
        body->setVelocity(_velocity - n * (2 * eng::dot(_velocity, n)));
    return true;
}

void Projectile::hit(const eng::Collision& collision) {
    eng::Collider& other = *collision.otherCollider;
    eng::RigidBody* body = other.attachedRigidBody();
    if (!body) return;
    eng::Vec2 point =
        collision.contactCount > 0 ? collision.points[0].point : transform().position().xy();
    if (body->gameObject().tag == "Stickman") {
        _pushForce = eng::Random::range(_pushForce, _pushForce + _pushForceRandomOffset);
        eng::Vec2 direction = _velocity.magnitude() > 1e-5f ? _velocity.normalized() : eng::Vec2{};
        body->addForce(direction * _pushForce, eng::ForceMode::Impulse);
        if (BodyPart* part = other.gameObject().getComponentInParent<BodyPart>())
            part->AddOpenWound(body->transform(), other.closestPoint(point));
    } else if (IExplodable* explosive = findExplodableInParents(body->gameObject())) {
        explosive->Explode();
    }
}

void Projectile::stick(const eng::Collision& collision) {
    eng::RigidBody* body = collision.otherCollider->attachedRigidBody();
    if (!IsSticky || !body) return;
    eng::Vec2 point =
        collision.contactCount > 0 ? collision.points[0].point : transform().position().xy();
    auto* joint = gameObject().addComponent<eng::FixedJoint>();
    joint->setAutoConfigureConnectedAnchor(false);
    joint->setConnectedBody(body);
    joint->setAnchor(transform().inverseTransformPoint(point));
    joint->setConnectedAnchor(body->transform().inverseTransformPoint(point));
    joint->setBreakForce(10 * body->mass());
}

void Projectile::remove() {
    if (HasDelayDestroy) {
        gameObject().addComponent<ShrinkAndDestroy>();
    } else if (!IsSticky) {
        scene().destroy(&gameObject());
    }
}

void Projectile::onDestroyed() {
    if (!MustExplode || !IsKnownTemplate(ExplosionTemplate)) return;
    eng::GameObject* explosion =
        eng::Templates::instantiate(scene(), ExplosionTemplate, transform().position().xy());
    _explosion = explosion;
}

}  // namespace Quillmoor
