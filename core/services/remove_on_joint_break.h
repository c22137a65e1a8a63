#pragma once
#include "engine/scene/component.h"

namespace Quillmoor {

// Turns an object into debris once any of its joints breaks.
class RemoveOnJointBreak : public eng::Component {
    QM_COMPONENT(RemoveOnJointBreak)
  public:
    bool _putOutsideOfParent = false;
    bool _fadeAndDestroy = false;
    bool _shrinkAndDestroy = false;

    void onJointBreak(eng::Joint& joint) override;
};

}  // namespace Quillmoor
