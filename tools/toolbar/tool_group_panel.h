#pragma once
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class GameObject;
namespace ui {
class Image;
}
}  // namespace eng

namespace Quillmoor {

// A panel holding a scrolling list of tool buttons that keeps exactly one of
// its tools on. A tool is a scene object with one tool component; the group
// only activates and deactivates it. Closing the group switches its tool off.
class ToolGroupPanel : public eng::Component {
    QM_COMPONENT(ToolGroupPanel)
  public:
    eng::Ref<eng::GameObject> _previewsPanel;
    // The tool last switched to; remembered while the group is closed.
    eng::Ref<eng::GameObject> _selectedTool;
    eng::Ref<eng::ui::Image> _clickedButtonImage;
    eng::Color _enabledColor{1, 1, 1, 0.2f};
    eng::Color _disabledColor{1, 1, 1, 0.05f};

    // Bound to every tool button of the group, each passing its tool.
    void SwitchTool(eng::GameObject* otherTool);

    void onEnabled() override;
    void onDisabled() override;

    // Colours as equal as the highlight needs them to be.
    static bool SameColor(eng::Color a, eng::Color b);

  protected:
    // The group goes away with the scene: its tool goes with it untouched.
    bool tearingDown() const;

  private:
    void highlightPressedButton();
    eng::ui::Image* pressedToolButtonImage() const;
};

class AffectPanel : public ToolGroupPanel {
    QM_COMPONENT(AffectPanel)
};

}  // namespace Quillmoor
