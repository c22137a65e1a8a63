#pragma once
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace Quillmoor {

// The pliers: a press pulls out every connector under the pointer (or just
// beside it, so a small screw is easy to hit with a finger).
class PliersPanel : public eng::Component {
    QM_COMPONENT(PliersPanel)
  public:
    static constexpr float kReach = 0.1f;
    static inline bool _messageShown = false;
    static void ResetStatics() { _messageShown = false; }

    eng::Ref<eng::GameObject> Message;

    // Removes every connector hit at `point`; how many were removed.
    int PullOut(eng::Vec2 point);

    void onEnabled() override;
    void onDisabled() override;
    void onUpdate() override;
};

}  // namespace Quillmoor
