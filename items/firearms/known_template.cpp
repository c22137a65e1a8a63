#include "items/firearms/known_template.h"

#include "engine/templates/templates.h"

namespace Quillmoor {

bool IsKnownTemplate(const std::string& resourcePath) {
    if (resourcePath.empty()) return false;
    try {
        eng::Templates::node(resourcePath);
        return true;
    } catch (const eng::TemplateError&) {
        return false;
    }
}

}  // namespace Quillmoor
