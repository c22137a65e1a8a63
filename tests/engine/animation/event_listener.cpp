#include "tests/engine/animation/event_listener.h"

#include "engine/animation/animation_event_receivers.h"
#include "engine/scene/fields.h"

namespace test {

QM_COMPONENT_TYPE(EventListener, eng::ExecutionOrder::Default, );

[[maybe_unused]] static const bool registered =
    eng::AnimationEventReceivers::add<EventListener>("Count", &EventListener::Count) &&
    eng::AnimationEventReceivers::add<EventListener>("Say", &EventListener::Say);

}  // namespace test
