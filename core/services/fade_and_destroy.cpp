#include "core/services/fade_and_destroy.h"

#include "core/settings/settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"

namespace Quillmoor {

void FadeAndDestroy::onCreated() {
    _spriteRenderer = getComponent<eng::SpriteRenderer>();
    if (_timersSet) return;
    _timersSet = true;
    if (_spriteRenderer) _color = _spriteRenderer->color;
    _delayTimer = Settings::StainRemovingDelay;
    _durationTime = _durationTimer = Settings::StainRemovingDuration;
    RemoveAutomatically = Settings::RemoveStainsAutomatically.on();
}

// The sprite shows the alpha of the frame before, so the fade starts from the
// sprite's own alpha.
void FadeAndDestroy::Clean() {
    if (_spriteRenderer) _spriteRenderer->color = _color;
    _color.a = _durationTime > 0 ? _durationTimer / _durationTime : 0;
}

bool FadeAndDestroy::WhenGone(GoneListener listener) {
    whenGone_ = listener;
    return true;
}

void FadeAndDestroy::onDestroyed() {
    if (whenGone_) whenGone_(_spriteRenderer.get());
}

QM_COMPONENT_TYPE(FadeAndDestroy, eng::ExecutionOrder::Default,
                  f.base<Janitor>()("_spriteRenderer",
                                    &FadeAndDestroy::_spriteRenderer)("_color",
                                                                      &FadeAndDestroy::_color));

}  // namespace Quillmoor
