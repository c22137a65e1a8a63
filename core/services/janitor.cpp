#include "core/services/janitor.h"

#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace Quillmoor {

void Janitor::ForceRemove() {
    _durationTimer = 0.5f;
    _delayTimer = 0;
    _durationTime = 0.5f;
    RemoveAutomatically = true;
}

void Janitor::onUpdate() {
    if (!RemoveAutomatically) return;
    float dt = eng::Time::deltaTime();
    if (_delayTimer > 0) {
        _delayTimer -= dt;
        return;
    }
    if (_durationTimer > 0) {
        _durationTimer -= dt;
        Clean();
        return;
    }
    scene().destroy(&gameObject());
}

QM_COMPONENT_TYPE(Janitor, eng::ExecutionOrder::Default,
                  f("RemoveAutomatically", &Janitor::RemoveAutomatically)("_delayTimer",
                                                                          &Janitor::_delayTimer)(
                      "_durationTime",
                      &Janitor::_durationTime)("_durationTimer",
                                               &Janitor::_durationTimer)("_timersSet",
                                                                         &Janitor::_timersSet));

}  // namespace Quillmoor
