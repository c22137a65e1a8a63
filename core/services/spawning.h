#pragma once
#include <string>

#include "engine/math/vec.h"

namespace eng {
class GameObject;
}

namespace Quillmoor {

// Builds a template at a world point as the user's own object: it carries an
// identity stamp. Throws eng::TemplateError for a bad template.
eng::GameObject* SpawnWithStamp(const std::string& templatePath, eng::Vec2 at);

}  // namespace Quillmoor
