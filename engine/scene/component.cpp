#include "engine/scene/component.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
Scene& Component::scene() const {
    return owner_->scene();
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    scene().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_->activeInHierarchy() && !destroyRequested_;
}

RoutineId Component::startRoutine(Routine routine) {
    return scene().routines().start(*this, std::move(routine));
}
void Component::stopRoutine(RoutineId id) {
    scene().routines().stop(id);
}
void Component::stopAllRoutines() {
    scene().routines().stopAll(*this);
}

}  // namespace eng
