#pragma once
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class SpriteRenderer;
}

namespace Quillmoor {

// Dresses each new stickman in clothes of its own colours; the layers farther
// from the viewer are darker.
class RandomColor : public eng::Component {
    QM_COMPONENT(RandomColor)
  public:
    using Renderers = std::vector<eng::Ref<eng::SpriteRenderer>>;
    float _difference = 0.1f;
    bool _painted = false;
    Renderers _frontShirtSpriteRenderers;
    Renderers _shirtSpriteRenderers;
    Renderers _backShirtSpriteRenderers;
    Renderers _frontPantsSpriteRenderers;
    Renderers _backPantsSpriteRenderers;
    eng::Ref<eng::SpriteRenderer> _frontBootSpriteRenderer;
    eng::Ref<eng::SpriteRenderer> _backBootSpriteRenderer;

    void onCreated() override;

    // Hue, saturation and value in [0, 1]; opaque.
    static eng::Color FromHsv(float hue, float saturation, float value);
    // Red, green and blue less `by`, alpha kept.
    static eng::Color Darkened(eng::Color c, float by);
};

}  // namespace Quillmoor
