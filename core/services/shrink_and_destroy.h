#pragma once
#include "core/services/janitor.h"
#include "engine/math/vec.h"

namespace Quillmoor {

// Debris that shrinks to nothing, then goes.
class ShrinkAndDestroy : public Janitor {
    QM_COMPONENT(ShrinkAndDestroy)
  public:
    eng::Vec3 _initialScale{1, 1, 1};
    void onCreated() override;

  protected:
    void Clean() override;
};

}  // namespace Quillmoor
