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

    // Told of each stain as it goes, with its renderer: the splat list, which
    // lives above this folder, forgets it. Set once at start-up; returns true,
    // so that it can initialise a static.
    using GoneListener = void (*)(const eng::SpriteRenderer* renderer);
    static bool WhenGone(GoneListener listener);

    void onCreated() override;
    void onDestroyed() override;

  protected:
    void Clean() override;

  private:
    // Constant-initialised, so a listener set during static initialisation finds it ready.
    static inline constinit GoneListener whenGone_ = nullptr;
};

}  // namespace Quillmoor
