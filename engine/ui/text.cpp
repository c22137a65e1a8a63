#include "engine/ui/text.h"

#include "engine/scene/fields.h"

QM_ENUM_NAMES(eng::ui::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
              "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
QM_ENUM_NAMES(eng::ui::FontStyle, "Normal", "Bold");

namespace eng::ui {

QM_COMPONENT_TYPE(Text, ExecutionOrder::Default, f("text", &Text::text);
                  f("fontSize", &Text::fontSize); f("color", &Text::color);
                  f("alignment", &Text::alignment); f("style", &Text::style);
                  f("wrap", &Text::wrap); f("shorten", &Text::shorten);
                  f("raycastTarget", &Text::raycastTarget));

}  // namespace eng::ui
