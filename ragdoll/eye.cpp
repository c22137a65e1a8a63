#include "ragdoll/eye.h"

#include <algorithm>

#include "engine/animation/curve_field.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/util/random.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(Eye, 0, f("BlinkEye", &Eye::BlinkEye); f("DeadEye", &Eye::DeadEye);
                  f("_headRenderer", &Eye::_headRenderer);
                  f("_animationCurve", &Eye::_animationCurve);
                  f("_blinkFrequence", &Eye::_blinkFrequence); f("_blinkSpeed", &Eye::_blinkSpeed);
                  f("_blinkTime", &Eye::_blinkTime); f("_isBlinking", &Eye::_isBlinking);
                  f("_maxYScale", &Eye::_maxYScale);
                  f("_initialCurveValue", &Eye::_initialCurveValue);
                  f("_initialCurveValue2", &Eye::_initialCurveValue2);
                  f("_initialCurveValue3", &Eye::_initialCurveValue3);
                  f("_pauseLeft", &Eye::_pauseLeft); f("_primed", &Eye::_primed));

namespace {
constexpr std::size_t kOpenKeys[] = {0, 1, 3};

// Setting a key makes the curve anew, sorted and with the default wrapping;
// one that is so already, with that value, is left as it is.
bool holdsAlready(const eng::AnimationCurve& curve, std::size_t index, float value) {
    using Key = eng::AnimationCurve::Key;
    const std::vector<Key>& keys = curve.keys();
    return eng::sameBits(keys[index].value, value) &&
           curve.preWrap == eng::AnimationCurve::Wrap::ClampForever &&
           curve.postWrap == eng::AnimationCurve::Wrap::ClampForever &&
           std::is_sorted(keys.begin(), keys.end(),
                          [](const Key& a, const Key& b) { return a.time < b.time; });
}

void setKey(eng::AnimationCurve& curve, std::size_t index, float value) {
    if (index >= curve.keys().size() || holdsAlready(curve, index, value)) return;
    std::vector<eng::AnimationCurve::Key> keys = curve.keys();
    keys[index].value = value;
    curve = eng::AnimationCurve(std::move(keys));
}
float keyValue(const eng::AnimationCurve& curve, std::size_t index) {
    return index < curve.keys().size() ? curve.keys()[index].value : 1;
}
}  // namespace

void Eye::onCreated() {
    if (!_stickman) _stickman = gameObject().getComponentInParent<Quillmoor::Stickman>();
    if (_primed) return;
    _primed = true;
    if (eng::GameObject* eyes = BlinkEye.get()) _maxYScale = eyes->transform().localScale().y;
    _initialCurveValue = keyValue(_animationCurve, 0);
    _initialCurveValue2 = keyValue(_animationCurve, 1);
    _initialCurveValue3 = keyValue(_animationCurve, 3);
    Blink();
}

void Eye::Blink() {
    _isBlinking = false;
    _pauseLeft = eng::Random::range(0.0f, _blinkFrequence);
}

bool Eye::headDrawn() const {
    const eng::SpriteRenderer* head = _headRenderer.get();
    return head && head->enabled() && head->gameObject().activeInHierarchy();
}

// The eyes close as far as the blood has gone.
void Eye::followBlood(const Quillmoor::Stickman* owner) {
    const float share = owner && owner->_initialAmountOfBlood > 0
                            ? std::max(owner->CurrentBlood, 0.0f) / owner->_initialAmountOfBlood
                            : 1;
    const float initial[] = {_initialCurveValue, _initialCurveValue2, _initialCurveValue3};
    for (int i = 0; i < 3; ++i) setKey(_animationCurve, kOpenKeys[i], initial[i] * share);
}

void Eye::onUpdate() {
    const Quillmoor::Stickman* owner = _stickman.get();
    const bool alive = !owner || !owner->IsDead, drawn = headDrawn();
    eng::GameObject* eyes = BlinkEye.get();
    if (eyes) eyes->setActive(alive && drawn);
    if (eng::GameObject* dead = DeadEye.get()) dead->setActive(!alive && drawn);
    if (!_isBlinking && _pauseLeft > 0) {
        _pauseLeft -= eng::Time::deltaTime();
        if (_pauseLeft <= 0) _isBlinking = true;
    }
    followBlood(owner);
    float y = std::min(keyValue(_animationCurve, 0), _maxYScale);
    const auto& keys = _animationCurve.keys();
    if (alive && _isBlinking && !keys.empty()) {
        if (_blinkTime < keys.back().time)
            _blinkTime += eng::Time::deltaTime() * _blinkSpeed;
        else
            _blinkTime = 0;
        y = _animationCurve.evaluate(_blinkTime);
        if (_blinkTime == 0) Blink();
    }
    if (!eyes) return;
    // Open and not blinking, the eyes keep their scale frame after frame.
    const eng::Vec3 s = eyes->transform().localScale();
    if (!eng::sameBits(s.y, y)) eyes->transform().setLocalScale({s.x, y, s.z});
}

}  // namespace Quillmoor
