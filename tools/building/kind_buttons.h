#pragma once
#include <string>

namespace eng {
class GameObject;
}

namespace Quillmoor {

// Lights the button of the chosen kind in a tool's bar of kind buttons, each
// named after its template ("Metal Beam" for "Construction/Metal Beam").
void HighlightKind(eng::GameObject* bar, const std::string& templatePath);

}  // namespace Quillmoor
