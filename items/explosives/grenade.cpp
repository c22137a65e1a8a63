#include "items/explosives/grenade.h"

#include "core/audio/audio.h"
#include "engine/audio/audio_fields.h"
#include "engine/physics/hinge_joint.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "items/handheld/wire_code_field.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(Grenade, eng::ExecutionOrder::Default,
                  f.base<Explosives>()("WireCode", &Grenade::_wireCode)("_handleJoint",
                                                                        &Grenade::_handleJoint)(
                      "_ringJoint", &Grenade::_ringJoint)("_insertedRing", &Grenade::_insertedRing)(
                      "_pulledRing", &Grenade::_pulledRing)("_handleClickSound",
                                                            &Grenade::_handleClickSound)(
                      "Timer", &Grenade::Timer)("_isRingPulled", &Grenade::_isRingPulled));

void Grenade::Use() {
    if (eng::HingeJoint* ring = _ringJoint.get()) scene().destroy(ring);
}

void Grenade::onUpdate() {
    if (_ringJoint) return;
    if (!_isRingPulled) letGoOfTheLever();
    if (Timer > 0) Timer -= eng::Time::deltaTime();
    if (Timer <= 0) Explode();
}

void Grenade::letGoOfTheLever() {
    _isRingPulled = true;
    if (eng::HingeJoint* lever = _handleJoint.get()) {
        lever->setLowerAngle(0);
        lever->setUpperAngle(0);
    }
    if (eng::GameObject* ring = _pulledRing.get()) {
        ring->transform().setParent(nullptr);
        ring->setActive(true);
    }
    if (eng::GameObject* ring = _insertedRing.get()) ring->setActive(false);
    if (Audio::Instance)
        Audio::Instance->MakeSound(_handleClickSound, transform().position().xy(), nullptr, 1,
                                   AudioSourcePriority::Collision);
}

}  // namespace Quillmoor
