#pragma once
#include "engine/scene/component.h"

namespace Quillmoor {

// What a wound bleeds from and what impacts wound: the component above the
// emitter that holds the blood. Body parts are the ones the game has; they
// live above this folder.
class BloodSource : public eng::Component {
  public:
    virtual float BloodLeft() const = 0;
    // The squared length of its world scale on its first frame; 0 before.
    virtual float InitialSquaredScale() const { return 0; }
    // Whether its character keeps wounds off it (an immortal one it still belongs to).
    virtual bool ShieldedFromWounds() const { return false; }
};

}  // namespace Quillmoor
