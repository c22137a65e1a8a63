#pragma once
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class AnimationPlayer;
}

namespace Quillmoor {

// Plays its object's clip in real time, whatever the time scale, and starts
// it over after its length even when the clip itself does not repeat: a
// posimation preview keeps moving while the game is paused.
class LegacyUnscaledAnimation : public eng::Component {
    QM_COMPONENT(LegacyUnscaledAnimation)
  public:
    eng::Ref<eng::AnimationPlayer> _animation;
    float _animationLength = 0;
    float _animationTime = 0;

    void onCreated() override;
    void onUpdate() override;
};

}  // namespace Quillmoor
