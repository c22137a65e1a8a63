#pragma once
#include "core/services/janitor.h"
#include "engine/math/vec.h"

namespace eng {
class SpriteRenderer;
}

namespace Quillmoor {

// A stain that fades out, then goes.
class FadeAndDestroy : public Janitor {
    QM_COMPONENT(FadeAndDestroy)
  public:
    eng::Ref<eng::SpriteRenderer> _spriteRenderer;
    eng::Color _color;

    void onCreated() override;
    void onDestroyed() override;

  protected:
    void Clean() override;
};

}  // namespace Quillmoor
