#pragma once
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace eng {
class AudioClip;
class Collider;
}  // namespace eng

namespace Quillmoor {

class Glass;

// A blast, all of it on its first frame: the camera shakes, everything in
// reach that no plank shields is pushed away, parts near the centre are torn
// off, stickmen are knocked out, other explosives go off on the next frame,
// and a bang plays. The object itself is left to its effects to remove.
class Explosion : public eng::Component {
    QM_COMPONENT(Explosion)
  public:
    std::vector<const eng::AudioClip*> ExplosionSounds;

    void onFirstFrame() override;

  private:
    struct Blast;
    std::vector<eng::Collider*> gather(eng::Vec2 centre, float radius) const;
    static void dropShielded(std::vector<eng::Collider*>& reached, eng::Vec2 centre);
    static void strike(Blast& blast, eng::Collider& collider);
    static void setOff(Blast& blast, eng::Collider& collider);
    static void shatter(const Blast& blast, Glass& glass, eng::Collider& collider);
};

}  // namespace Quillmoor
