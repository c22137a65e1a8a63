#include "control/legacy_unscaled_animation.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_player.h"
#include "engine/scene/fields.h"
#include "engine/time/time.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(LegacyUnscaledAnimation, 0, f("_animation", &LegacyUnscaledAnimation::_animation);
                  f("_animationLength", &LegacyUnscaledAnimation::_animationLength);
                  f("_animationTime", &LegacyUnscaledAnimation::_animationTime));

void LegacyUnscaledAnimation::onCreated() {
    _animation = getComponent<eng::AnimationPlayer>();
    if (eng::AnimationPlayer* player = _animation.get()) player->stop();
}

void LegacyUnscaledAnimation::onUpdate() {
    eng::AnimationPlayer* player = _animation.get();
    if (!player || !player->clip()) return;
    if (player->isPlaying()) player->stop();
    _animationLength = player->clip()->length();
    if (_animationTime < _animationLength)
        _animationTime += eng::Time::unscaledDeltaTime();
    else
        _animationTime = 0;
    player->setTime(_animationTime);
    player->sample();
}

}  // namespace Quillmoor
