#pragma once
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class SpriteRenderer;
}

namespace Quillmoor {

class Stickman;

// The root of a pose skeleton. Its sprites (drawn only to debug poses) are
// made transparent, and kept so in release builds.
class Pose : public eng::Component {
    QM_COMPONENT(Pose)
  public:
    eng::Ref<Quillmoor::Stickman> Stickman;
    eng::Color _color;
    std::vector<eng::Ref<eng::SpriteRenderer>> _spriteRenderers;

    void onCreated() override;
    void onLateUpdate() override;
};

}  // namespace Quillmoor
