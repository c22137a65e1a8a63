#include "items/glass/glass.h"

#include "core/audio/audio.h"
#include "core/services/shrink_and_destroy.h"
#include "core/settings/settings.h"
#include "engine/audio/audio_fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/slicing/sprite_slicer.h"
#include "engine/util/random.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(Glass, eng::ExecutionOrder::Default, f("_rigidBody", &Glass::_rigidBody);
                  f("_collider", &Glass::_collider); f("BreakSounds", &Glass::BreakSounds);
                  f("ShardBreakSounds", &Glass::ShardBreakSounds);
                  f("_previousBreakShards", &Glass::_previousBreakShards);
                  f("_spriteRenderer", &Glass::_spriteRenderer));

namespace {

template <class T>
T* firstActive(eng::GameObject& root) {
    for (T* c : root.getComponentsInChildren<T>())
        if (c->enabled()) return c;
    return nullptr;
}

bool isProjectile(const eng::Collision& c) {
    constexpr const char* kTag = "Projectile";
    return (c.otherCollider && c.otherCollider->gameObject().tag == kTag) ||
           (c.otherObject && c.otherObject->tag == kTag);
}

}  // namespace

int Glass::CutCount() {
    const float least = Settings::MinGlassShards, most = Settings::MaxGlassShards;
    return static_cast<int>(eng::Random::range(least, std::max(least, most) + 1));
}

void Glass::onCreated() {
    _rigidBody = firstActive<eng::RigidBody>(gameObject());
    _collider = firstActive<eng::Collider>(gameObject());
    _spriteRenderer = firstActive<eng::SpriteRenderer>(gameObject());
}

void Glass::onContactBegin(const eng::Collision& collision) {
    if (gameObject().destroyRequested() || !collision.otherCollider) return;
    if (!isProjectile(collision) &&
        !(collision.relativeVelocity.sqrMagnitude() > Settings::MinForceToBreakGlass))
        return;
    const eng::Vec2 contact =
        collision.contactCount > 0 ? collision.points[0].point : transform().position().xy();
    const eng::Vec2 at = collision.otherCollider->closestPoint(contact);
    const eng::Vec2 push = collision.relativeVelocity / 10;
    const bool tint = static_cast<bool>(_spriteRenderer);
    auto sliced = shatter(CutCount(), 0, at);
    if (sliced.empty()) return;
    for (const auto& pieces : sliced) {
        ignoreSiblings(pieces);
        for (const Piece& piece : pieces) {
            piece.body->setVelocity({});
            piece.body->addForce(push);
            becomeDebrisOrGlass(piece, kImpactDebrisSize, tint);
            piece.body->setFreezeRotation(false);
            piece.body->setGravityScale(1);
            _previousBreakShards.push_back(piece.object);
        }
    }
    playBreakSound(at);
}

void Glass::Explode(eng::Vec2 point, float force) {
    auto sliced = shatter(CutCount(), force, point);
    if (sliced.empty()) return;
    playBreakSound(point);
    const eng::Vec2 away = point - transform().position().xy();
    const eng::Vec2 direction = away.sqrMagnitude() < 1e-10f ? eng::Vec2{} : away.normalized();
    for (const auto& pieces : sliced) {
        ignoreSiblings(pieces);
        for (const Piece& piece : pieces) {
            piece.body->setUseAutoMass(true);
            piece.body->addForce(direction * -force);
            becomeDebrisOrGlass(piece, kExplosionDebrisSize, false);
            _previousBreakShards.push_back(piece.object);
        }
    }
}

std::vector<std::vector<Glass::Piece>> Glass::shatter(int cuts, float force, eng::Vec2 centre) {
    const eng::RigidBody* body = _rigidBody.get();
    const eng::Collider* collider = _collider.get();
    const bool autoMass = body && body->useAutoMass();
    const float density = collider ? collider->density() : 1;
    std::vector<std::vector<Piece>> out;
    for (const eng::SlicedObject& sliced : eng::explodeSprite(gameObject(), cuts, force, centre)) {
        std::vector<Piece> pieces;
        for (eng::GameObject* object : sliced.pieces) {
            auto* k = object->getComponentInChildren<eng::Collider>();
            auto* b = object->getComponent<eng::RigidBody>();
            if (!k || !b) continue;
            b->setUseAutoMass(autoMass);
            k->setDensity(density);
            pieces.push_back({object, k, b});
        }
        out.push_back(std::move(pieces));
    }
    return out;
}

void Glass::ignoreSiblings(const std::vector<Piece>& pieces) {
    for (const Piece& piece : pieces) {
        for (const Piece& other : pieces)
            if (&other != &piece) eng::Physics::ignoreCollision(*piece.collider, *other.collider);
        for (const auto& earlier : _previousBreakShards)
            if (eng::GameObject* o = earlier.get())
                if (auto* k = o->getComponentInChildren<eng::Collider>())
                    eng::Physics::ignoreCollision(*piece.collider, *k);
    }
}

void Glass::becomeDebrisOrGlass(const Piece& piece, float debrisSize, bool tint) {
    auto* mesh = piece.object->getComponentInChildren<eng::MeshRenderer>();
    const eng::Rect bounds = mesh ? mesh->bounds() : eng::Rect{};
    if (bounds.width < debrisSize && bounds.height < debrisSize) {
        piece.object->layer = eng::Layers::index("Garbage");  // swept by the clean-up command
        piece.object->addComponent<ShrinkAndDestroy>();
        if (tint && mesh)
            if (const eng::SpriteRenderer* sprite = _spriteRenderer.get())
                mesh->color = sprite->color;
        return;
    }
    auto* glass = piece.object->addComponent<Glass>();
    glass->BreakSounds = ShardBreakSounds;
    glass->ShardBreakSounds = ShardBreakSounds;
}

void Glass::playBreakSound(eng::Vec2 at) {
    if (Audio::Instance && !BreakSounds.empty())
        Audio::Instance->MakeRandomlyPickedSound(BreakSounds, at, nullptr, 0.5f,
                                                 AudioSourcePriority::Collision);
}

}  // namespace Quillmoor
