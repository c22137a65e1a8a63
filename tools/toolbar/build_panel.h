#pragma once
#include "tools/toolbar/tool_group_panel.h"

namespace Quillmoor {

// The group of building tools, with a switch that stops time while building.
class BuildPanel : public ToolGroupPanel {
    QM_COMPONENT(BuildPanel)
  public:
    // The two faces of the pause switch.
    eng::Ref<eng::GameObject> PauseButton;
    eng::Ref<eng::GameObject> UnPauseButton;
    float _timeScaleBeforePause = 1;
    bool _paused = false;

    void PauseUnpause();

    void onEnabled() override;
    void onDisabled() override;

  private:
    void showFaces();
};

}  // namespace Quillmoor
