#include "control/control_panel_pose_preview_repeater.h"

#include "engine/animation/animator.h"
#include "engine/scene/fields.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(ControlPanelPosePreviewRepeater, 0,
                  f("StateName", &ControlPanelPosePreviewRepeater::StateName);
                  f("_animator", &ControlPanelPosePreviewRepeater::_animator));

void ControlPanelPosePreviewRepeater::onCreated() {
    _animator = gameObject().getComponentInChildren<eng::Animator>(true);
}

void ControlPanelPosePreviewRepeater::onUpdate() {
    eng::Animator* animator = _animator.get();
    if (animator && animator->normalizedTime(0) >= 1) animator->play(StateName, 0, 0);
}

}  // namespace Quillmoor
