#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"

namespace Quillmoor {

// The identity of an object the user created: its creation time in UTC ticks.
// Blueprints and balloon ties refer to objects by it.
class TimeStamper : public eng::Component {
    QM_COMPONENT(TimeStamper)
  public:
    TimeStamper();
    std::int64_t TimeStamp;

    // Every object that carries a stamper, in order of arrival; lives for the process.
    static std::vector<eng::Ref<eng::GameObject>>& AllObjects();
    static inline eng::Event OnNewObjectAppeared;

    void onCreated() override;
    void onDestroyed() override;
};

}  // namespace Quillmoor
