#include "engine/ui/rect_transform.h"

#include "engine/scene/fields.h"

namespace eng::ui {

ScreenRect RectTransform::place(const ScreenRect& parent, float scale) const {
    Vec2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vec2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    Vec2 span = hi - lo;
    Vec2 extent = span + size * scale;
    Vec2 pivotPoint = Vec2{lo.x + span.x * pivot.x, lo.y + span.y * pivot.y} + position * scale;
    return {pivotPoint.x - extent.x * pivot.x, pivotPoint.y - extent.y * pivot.y, extent.x,
            extent.y};
}

QM_COMPONENT_TYPE(RectTransform, ExecutionOrder::Default, f("anchorMin", &RectTransform::anchorMin);
                  f("anchorMax", &RectTransform::anchorMax); f("pivot", &RectTransform::pivot);
                  f("position", &RectTransform::position); f("size", &RectTransform::size));

}  // namespace eng::ui
