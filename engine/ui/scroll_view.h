#pragma once
#include "engine/math/vec.h"
#include "engine/scene/object.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/widget.h"

namespace eng::ui {

// A vertically scrolling window onto its `content` (a child, usually with a
// fitting layout group): it clips what it shows to its own rectangle, and a
// vertical drag or the mouse wheel moves the content. The vertical position
// runs from 1 (the top of the content shows) to 0 (its bottom shows).
class ScrollView final : public Widget, public DragHandler {
    QM_COMPONENT(ScrollView)
  public:
    Ref<GameObject> content;
    float wheelStep = 80;  // reference pixels per wheel notch
    bool showScrollbar = true;
    Color scrollbarColor{1, 1, 1, 0.25f};

    float verticalPosition() const { return position_; }
    void setVerticalPosition(float position) { position_ = clamp01(position); }
    // How far the content is moved up for these heights (any unit).
    float contentOffset(float contentHeight, float viewportHeight) const;
    // Moves by a distance in screen pixels, down the content for positive.
    void scrollBy(float pixels, const PointerEvent& e);

    bool acceptsDrag(Vec2 delta) const override;
    void onBeginDrag(const PointerEvent& e) override { onDrag(e); }
    void onDrag(const PointerEvent& e) override { scrollBy(-e.delta.y, e); }

  private:
    float position_ = 1;
};

}  // namespace eng::ui
