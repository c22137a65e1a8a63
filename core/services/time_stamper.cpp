#include "core/services/time_stamper.h"

#include "engine/scene/fields.h"
#include "engine/util/clock.h"

namespace Quillmoor {

TimeStamper::TimeStamper() : TimeStamp(eng::Clock::utcTicks()) {}

std::vector<eng::Ref<eng::GameObject>>& TimeStamper::AllObjects() {
    static std::vector<eng::Ref<eng::GameObject>> all;
    return all;
}

void TimeStamper::onCreated() {
    AllObjects().push_back(&gameObject());
    OnNewObjectAppeared.raise();
}

void TimeStamper::onDestroyed() {
    auto& all = AllObjects();
    eng::GameObject* self = &gameObject();
    std::erase_if(all,
                  [self](const eng::Ref<eng::GameObject>& r) { return !r || r.get() == self; });
}

QM_COMPONENT_TYPE(TimeStamper, eng::ExecutionOrder::Default,
                  f("TimeStamp", &TimeStamper::TimeStamp));

}  // namespace Quillmoor
