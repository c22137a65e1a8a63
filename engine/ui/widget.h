#pragma once
#include "engine/scene/component.h"

namespace eng::ui {

// Base of the toolkit's visible and interactive parts (images, texts,
// buttons, switches, sliders, drop-downs, text fields, scroll views, groups,
// colour pickers). Looking a widget up by its path of names finds objects
// that carry one.
class Widget : public Component {};

}  // namespace eng::ui
