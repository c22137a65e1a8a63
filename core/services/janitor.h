#pragma once
#include "engine/scene/component.h"

namespace Quillmoor {

// Removes its object after a delay, running a removal effect meanwhile.
class Janitor : public eng::Component {
    QM_COMPONENT(Janitor)
  public:
    bool RemoveAutomatically = true;
    float _delayTimer = 0;
    float _durationTime = 0;
    float _durationTimer = 0;
    // The timers are running: a room rebuilt from a save carries on with them.
    bool _timersSet = false;

    // Starts removal at once with a short effect.
    void ForceRemove();
    void onUpdate() override;

  protected:
    // One frame of the removal effect.
    virtual void Clean() {}
};

}  // namespace Quillmoor
