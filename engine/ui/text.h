#pragma once
#include <string>

#include "engine/math/vec.h"
#include "engine/ui/widget.h"

namespace eng::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold };

// A line or a wrapped paragraph of text in the interface font; sizes are
// reference pixels. Labels let the pointer through unless `raycastTarget`.
class Text final : public Widget {
    QM_COMPONENT(Text)
  public:
    std::string text;
    float fontSize = 32;
    Color color;
    TextAnchor alignment = TextAnchor::MiddleLeft;
    FontStyle style = FontStyle::Normal;
    bool wrap = false;
    // A line wider than its box ends in "…" where it would cross the edge.
    bool shorten = false;
    bool raycastTarget = false;
};

}  // namespace eng::ui
