#pragma once
#include <string>

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace eng::ui {

// The first active widget, depth first in scene order, named by a path of
// names such as "OptionsPanel/Gravity": the last name is the widget's object
// name; the earlier ones name ancestors in order, not necessarily direct
// parents, each matching an object's name or the type of one of its
// components (so a panel is found by its panel component). Null when none.
GameObject* findWidget(const Scene& scene, const std::string& path);

}  // namespace eng::ui
