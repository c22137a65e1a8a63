#pragma once
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>

namespace eng {
class Scene;
}

namespace eng::ui {

// A widget that cannot be found or cannot take what was asked; the message
// names the widget.
struct WidgetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Drives widgets by their path of names (see findWidget) the way a user
// would, so their events fire: for scenarios and tests.
// Presses a button, switch or other pressable widget.
void clickWidget(const Scene& scene, const std::string& path);
// Gives a slider a number (and lets go of it), a switch true/false or a
// number (on above 0), a drop-down an option's index or text, a text field a
// text (typed, then finished), a colour picker [r, g, b] or [r, g, b, a].
void setWidget(const Scene& scene, const std::string& path, const nlohmann::json& value);

}  // namespace eng::ui
