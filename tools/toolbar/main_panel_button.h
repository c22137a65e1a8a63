#pragma once
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/pointer_handler.h"

namespace eng::ui {
class Image;
class Selectable;
}  // namespace eng::ui

namespace Quillmoor {

// A tool-bar button with an outline around its icon. Plain buttons light up
// like radio buttons among themselves (a click lights this one and darkens
// the others; a second click darkens it); a switch's outline shows whether
// the switch is on and leaves the others alone.
class MainPanelButton : public eng::Component, public eng::ui::PointerHandler {
    QM_COMPONENT(MainPanelButton)
  public:
    eng::Ref<eng::ui::Selectable> Button;
    bool IsToggle = false;
    bool _enableOutlineOnStart = false;
    // The icon: the second image in the object and its children (the first
    // is the button's own).
    eng::Ref<eng::ui::Image> _image;

    void SwitchOutline(float value);
    bool IsOutlineEnabled() const;

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onFirstFrame() override;
    void onPointerClick(const eng::ui::PointerEvent& e) override;
};

}  // namespace Quillmoor
