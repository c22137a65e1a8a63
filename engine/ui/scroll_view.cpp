#include "engine/ui/scroll_view.h"

#include <cmath>

#include "engine/scene/fields.h"
#include "engine/ui/ui_frame.h"

namespace eng::ui {

float ScrollView::contentOffset(float contentHeight, float viewportHeight) const {
    return (1 - position_) * std::max(0.0f, contentHeight - viewportHeight);
}

void ScrollView::scrollBy(float pixels, const PointerEvent& e) {
    const Element* c = e.frame && content ? e.frame->find(*content) : nullptr;
    if (!c) return;
    float range = c->rect.height - e.rect.height;
    if (range <= 0) return;
    setVerticalPosition(position_ - pixels / range);
}

bool ScrollView::acceptsDrag(Vec2 delta) const {
    return std::fabs(delta.y) > std::fabs(delta.x);
}

QM_COMPONENT_TYPE(ScrollView, ExecutionOrder::Default, f("content", &ScrollView::content);
                  f.property("verticalPosition", &ScrollView::verticalPosition,
                             &ScrollView::setVerticalPosition);
                  f("wheelStep", &ScrollView::wheelStep);
                  f("showScrollbar", &ScrollView::showScrollbar);
                  f("scrollbarColor", &ScrollView::scrollbarColor));

}  // namespace eng::ui
