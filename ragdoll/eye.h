#pragma once
#include "engine/animation/animation_curve.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class SpriteRenderer;
}

namespace Quillmoor {

class Stickman;

// A stickman's eyes: they blink at random pauses, close as the blood runs out
// and give way to the dead look when it dies, only while the head is drawn.
class Eye : public eng::Component {
    QM_COMPONENT(Eye)
  public:
    eng::Ref<eng::GameObject> BlinkEye;
    eng::Ref<eng::GameObject> DeadEye;
    eng::Ref<eng::SpriteRenderer> _headRenderer;
    // Opening over blink time; keys 0, 1 and 3 open, the one between shut.
    eng::AnimationCurve _animationCurve;
    float _blinkTime = 0;
    float _blinkFrequence = 4;
    float _blinkSpeed = 1;
    bool _isBlinking = false;
    float _maxYScale = 1;
    float _initialCurveValue = 1, _initialCurveValue2 = 1, _initialCurveValue3 = 1;
    eng::Ref<Quillmoor::Stickman> _stickman;
    float _pauseLeft = 0;
    // Its opening and first pause are taken: a rebuilt eye carries on blinking.
    bool _primed = false;

    // Schedules the next blink: a pause of up to _blinkFrequence seconds.
    void Blink();

    void onCreated() override;
    void onUpdate() override;

  private:
    void followBlood(const Quillmoor::Stickman* owner);
    bool headDrawn() const;
};

}  // namespace Quillmoor
