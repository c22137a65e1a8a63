#pragma once
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_geometry.h"

namespace eng::ui {

// Where a user-interface object sits inside its parent's rectangle. Anchors
// and pivot are fractions of the parent with (0, 0) at its top-left and (1, 1)
// at its bottom-right; position and size are in reference pixels (y grows
// downwards). The size is added to the span between the anchors, so the
// defaults (anchors 0..1, size 0) fill the parent; equal anchors give a fixed
// size. An object under a canvas without one fills its parent.
class RectTransform final : public Component {
    QM_COMPONENT(RectTransform)
  public:
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{0, 0};

    // The rectangle inside `parent`, with `scale` screen pixels per reference pixel.
    ScreenRect place(const ScreenRect& parent, float scale) const;
};

}  // namespace eng::ui
