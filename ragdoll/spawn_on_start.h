#pragma once
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/template_ref.h"

namespace Quillmoor {

// The scene's start-up spawner: puts the first stickman into the room when
// the settings ask for one.
class SpawnOnStart : public eng::Component {
    QM_COMPONENT(SpawnOnStart)
  public:
    eng::TemplateRef _template;
    // The zero vector means the template's own position.
    eng::Vec3 Position;

    void onFirstFrame() override;
};

}  // namespace Quillmoor
