#pragma once
#include <utility>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_geometry.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

enum class LayoutDirection { Vertical, Horizontal };
enum class LayoutAlignment { Start, Center, End };

// Stacks the active children of its object one after another (top to bottom,
// or left to right), each at its own size along the stacking direction.
// Across it they stretch to the inner width (height), or keep their own size
// placed by `alignment`. With `fitContent` the object's own length along the
// direction becomes what its children need, which is how a scroll view's
// content grows with its list. Lengths are reference pixels.
class LayoutGroup final : public Component {
    QM_COMPONENT(LayoutGroup)
  public:
    LayoutDirection direction = LayoutDirection::Vertical;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    float spacing = 0;
    bool stretchChildren = true;
    LayoutAlignment alignment = LayoutAlignment::Start;
    bool fitContent = false;

    // The children's rectangles inside this object's rectangle.
    std::vector<std::pair<GameObject*, ScreenRect>> placeChildren(const ScreenRect& rect,
                                                                  float scale) const;
    // The length along the direction that the children need.
    float contentLength() const;
};

// An object's own size in reference pixels as a layout sees it: its rect
// transform's size, with the length a fitting layout group gives it.
Vec2 preferredSize(const GameObject& object);

}  // namespace eng::ui
