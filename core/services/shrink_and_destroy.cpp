#include "core/services/shrink_and_destroy.h"

#include "core/settings/settings.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"

namespace Quillmoor {

void ShrinkAndDestroy::onCreated() {
    if (_timersSet) return;
    _timersSet = true;
    _initialScale = transform().localScale();
    _delayTimer = Settings::GarbageRemovingDelay;
    _durationTime = _durationTimer = Settings::GarbageRemovingDuration;
    RemoveAutomatically = Settings::RemoveGarbageAutomatically.on();
}

void ShrinkAndDestroy::Clean() {
    float t = _durationTime > 0 ? eng::clamp01(_durationTimer / _durationTime) : 0;
    transform().setLocalScale(_initialScale * t);
}

QM_COMPONENT_TYPE(ShrinkAndDestroy, eng::ExecutionOrder::Default,
                  f.base<Janitor>()("_initialScale", &ShrinkAndDestroy::_initialScale));

}  // namespace Quillmoor
