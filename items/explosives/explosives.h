#pragma once
#include "engine/scene/component.h"
#include "engine/scene/template_ref.h"
#include "items/firearms/explodable.h"

namespace Quillmoor {

// The shared part of bombs, grenades and mines: going off replaces the item
// by its explosion object, once.
class Explosives : public eng::Component, public IExplodable {
    QM_COMPONENT(Explosives)
  public:
    eng::TemplateRef _explosionTemplate;
    bool _hasExploaded = false;

    // Goes off once; later calls (two projectiles, two explosions in one
    // frame) do nothing.
    void Explode() override;
};

}  // namespace Quillmoor
