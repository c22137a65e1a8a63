#include "ragdoll/random_color.h"

#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/util/random.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(RandomColor, 0, f("_difference", &RandomColor::_difference);
                  f("_painted", &RandomColor::_painted);
                  f("_frontShirtSpriteRenderers", &RandomColor::_frontShirtSpriteRenderers);
                  f("_shirtSpriteRenderers", &RandomColor::_shirtSpriteRenderers);
                  f("_backShirtSpriteRenderers", &RandomColor::_backShirtSpriteRenderers);
                  f("_frontPantsSpriteRenderers", &RandomColor::_frontPantsSpriteRenderers);
                  f("_backPantsSpriteRenderers", &RandomColor::_backPantsSpriteRenderers);
                  f("_frontBootSpriteRenderer", &RandomColor::_frontBootSpriteRenderer);
                  f("_backBootSpriteRenderer", &RandomColor::_backBootSpriteRenderer));

namespace {
void paint(const RandomColor::Renderers& renderers, eng::Color c) {
    for (const auto& r : renderers)
        if (r) r->color = c;
}
void paint(const eng::Ref<eng::SpriteRenderer>& r, eng::Color c) {
    if (r) r->color = c;
}
float pick(float min, float max) {
    return eng::Random::range(min, max);
}
}  // namespace

eng::Color RandomColor::FromHsv(float hue, float saturation, float value) {
    const float h = std::fmod(hue * 6.0f, 6.0f);
    const float c = value * saturation, x = c * (1 - std::abs(std::fmod(h, 2.0f) - 1));
    const float m = value - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    return {r + m, g + m, b + m, 1};
}

eng::Color RandomColor::Darkened(eng::Color c, float by) {
    return {c.r - by, c.g - by, c.b - by, c.a};
}

void RandomColor::onCreated() {
    // A stickman rebuilt from a saved room keeps the colours it was given.
    if (_painted) return;
    _painted = true;
    const eng::Color shirt = FromHsv(pick(0, 1), pick(0, 1), pick(0.5f, 1));
    paint(_frontShirtSpriteRenderers, shirt);
    paint(_shirtSpriteRenderers, Darkened(shirt, _difference));
    paint(_backShirtSpriteRenderers, Darkened(shirt, 2 * _difference));
    const eng::Color pants = FromHsv(pick(0, 1), pick(0, 1), pick(0.25f, 0.5f));
    paint(_frontPantsSpriteRenderers, pants);
    paint(_backPantsSpriteRenderers, Darkened(pants, _difference));
    const eng::Color boots = FromHsv(pick(0, 1), pick(0, 1), 0.25f);
    paint(_frontBootSpriteRenderer, boots);
    paint(_backBootSpriteRenderer, Darkened(boots, _difference));
}

}  // namespace Quillmoor
