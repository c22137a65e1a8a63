#pragma once
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class Animator;
}

namespace Quillmoor {

// Starts a built-in pose preview over when its pose has played to the end,
// so a pose that does not loop keeps moving in its button.
class ControlPanelPosePreviewRepeater : public eng::Component {
    QM_COMPONENT(ControlPanelPosePreviewRepeater)
  public:
    std::string StateName;
    eng::Ref<eng::Animator> _animator;

    void onCreated() override;
    void onUpdate() override;
};

}  // namespace Quillmoor
