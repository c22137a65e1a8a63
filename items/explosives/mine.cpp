#include "items/explosives/mine.h"

#include "core/audio/audio.h"
#include "engine/audio/audio_fields.h"
#include "engine/physics/slider_joint.h"
#include "engine/scene/fields.h"
#include "engine/scene/transform.h"
#include "items/handheld/wire_code_field.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(Mine, eng::ExecutionOrder::Default,
                  f.base<Explosives>()("WireCode", &Mine::_wireCode)("_sliderJoint",
                                                                     &Mine::_sliderJoint)(
                      "_pressClickSound", &Mine::_pressClickSound)("_isPressed",
                                                                   &Mine::_isPressed));

namespace {
// The solver holds a plate against its stop to within a hair on either side,
// so a plate back at its stop counts as past it.
constexpr float kStopTolerance = 0.001f;
}  // namespace

void Mine::onUpdate() {
    eng::SliderJoint* plate = _sliderJoint.get();
    if (!plate) return;
    float t = plate->jointTranslation();
    if (!_isPressed) {
        if (t >= 0) return;
        _isPressed = true;
        if (Audio::Instance)
            Audio::Instance->MakeSound(_pressClickSound, transform().position().xy(), nullptr, 1,
                                       AudioSourcePriority::Collision);
        return;
    }
    if (t > plate->upperTranslation() - kStopTolerance) Explode();
}

}  // namespace Quillmoor
