#pragma once
#include <string>

#include "engine/math/vec.h"
#include "engine/ui/widget.h"

namespace eng::ui {

// A picture, or a plain (optionally rounded) panel of colour when it has no
// sprite. Tinted by `color`; takes the pointer when `raycastTarget`.
class Image : public Widget {
    QM_COMPONENT(Image)
  public:
    std::string sprite;  // resource path of a sprite; "" draws a plain panel
    Color color;
    bool preserveAspect = false;
    float cornerRadius = 0;  // reference pixels, plain panels only
    bool raycastTarget = true;
};

}  // namespace eng::ui
