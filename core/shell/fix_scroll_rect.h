#pragma once
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/scroll_view.h"

namespace Quillmoor {

// On an element inside a list that is itself in a scrolling list: hands its
// drags to the outer list, so dragging the inner element scrolls the outer
// one. (The mouse wheel already goes to the nearest scroll view.)
class FixScrollRect : public eng::Component, public eng::ui::DragHandler {
    QM_COMPONENT(FixScrollRect)
  public:
    eng::Ref<eng::ui::ScrollView> MainScroll;

    bool acceptsDrag(eng::Vec2 delta) const override;
    void onBeginDrag(const eng::ui::PointerEvent& e) override;
    void onDrag(const eng::ui::PointerEvent& e) override;
    void onEndDrag(const eng::ui::PointerEvent& e) override;
};

}  // namespace Quillmoor
