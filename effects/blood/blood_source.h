#pragma once
#include "engine/scene/component.h"

namespace Quillmoor {

// What a wound bleeds from: the component above the emitter that holds the
// blood. Body parts are the ones the game has; they live above this folder.
class BloodSource : public eng::Component {
  public:
    virtual float BloodLeft() const = 0;
};

}  // namespace Quillmoor
