#include "tools/toolbar/build_panel.h"

#include "engine/scene/fields.h"
#include "engine/time/time.h"
#include "engine/ui/actions.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(BuildPanel, eng::ExecutionOrder::Default, f.base<ToolGroupPanel>();
                  f("PauseButton", &BuildPanel::PauseButton);
                  f("UnPauseButton", &BuildPanel::UnPauseButton);
                  f("_timeScaleBeforePause", &BuildPanel::_timeScaleBeforePause);
                  f("_paused", &BuildPanel::_paused));

QM_UI_ACTIONS(BuildPanel, {"SwitchTool", &BuildPanel::SwitchTool},
              {"PauseUnpause", &BuildPanel::PauseUnpause});

void BuildPanel::PauseUnpause() {
    _paused = !_paused;
    if (_paused) {
        _timeScaleBeforePause = eng::Time::timeScale();
        eng::Time::setTimeScale(0);
    } else {
        eng::Time::setTimeScale(_timeScaleBeforePause);
    }
    showFaces();
}

void BuildPanel::showFaces() {
    if (eng::GameObject* pause = PauseButton.get()) pause->setActive(!_paused);
    if (eng::GameObject* resume = UnPauseButton.get()) resume->setActive(_paused);
}

// Opened while time already stands still: show the resume face, and keep
// time stopped on resuming from here.
void BuildPanel::onEnabled() {
    ToolGroupPanel::onEnabled();
    if (eng::Time::timeScale() == 0) {
        _paused = false;
        PauseUnpause();
    } else {
        showFaces();
    }
}

// A restart sets its own time scale; the group leaving with the old scene
// must not undo it.
void BuildPanel::onDisabled() {
    ToolGroupPanel::onDisabled();
    if (_paused && !tearingDown()) PauseUnpause();
}

}  // namespace Quillmoor
