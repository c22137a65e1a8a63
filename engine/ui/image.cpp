#include "engine/ui/image.h"

#include "engine/scene/fields.h"

namespace eng::ui {

QM_COMPONENT_TYPE(Image, 0, f("sprite", &Image::sprite); f("color", &Image::color);
                  f("preserveAspect", &Image::preserveAspect);
                  f("cornerRadius", &Image::cornerRadius);
                  f("raycastTarget", &Image::raycastTarget));

}  // namespace eng::ui
