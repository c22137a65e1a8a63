#pragma once
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class AudioClip;
class Collider;
class RigidBody;
class SpriteRenderer;
}  // namespace eng

namespace Quillmoor {

// Makes its object shatter when struck hard enough or hit by any projectile:
// its picture is cut into pieces around the point of impact. Small pieces
// shrink away as debris; larger ones are glass again, breakable in turn.
// Pieces of one glass never collide with each other.
class Glass : public eng::Component {
    QM_COMPONENT(Glass)
  public:
    // Pieces smaller than this in both directions after an impact are debris.
    static constexpr float kImpactDebrisSize = 0.5f;
    // After an explosion.
    static constexpr float kExplosionDebrisSize = 1.0f;

    eng::Ref<eng::RigidBody> _rigidBody;
    eng::Ref<eng::Collider> _collider;
    std::vector<const eng::AudioClip*> BreakSounds;
    std::vector<const eng::AudioClip*> ShardBreakSounds;
    std::vector<eng::Ref<eng::GameObject>> _previousBreakShards;
    eng::Ref<eng::SpriteRenderer> _spriteRenderer;

    // Shatters around `point` (world) pushing the pieces outward with `force`.
    void Explode(eng::Vec2 point, float force);
    // The number of cuts a break asks for, drawn from the settings.
    static int CutCount();

    void onCreated() override;
    void onContactBegin(const eng::Collision& collision) override;

  private:
    struct Piece {
        eng::GameObject* object;
        eng::Collider* collider;
        eng::RigidBody* body;
    };
    // Cuts the object; the pieces of each sliced object, empty when nothing was cut.
    std::vector<std::vector<Piece>> shatter(int cuts, float force, eng::Vec2 centre);
    void ignoreSiblings(const std::vector<Piece>& pieces);
    void becomeDebrisOrGlass(const Piece& piece, float debrisSize, bool tint);
    void playBreakSound(eng::Vec2 at);
};

}  // namespace Quillmoor
