#include "tools/building/kind_buttons.h"

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"

namespace Quillmoor {
namespace {

constexpr eng::Color kChosen{0.28f, 0.42f, 0.62f, 1};
constexpr eng::Color kOther{0.17f, 0.21f, 0.27f, 1};

}  // namespace

void HighlightKind(eng::GameObject* bar, const std::string& templatePath) {
    if (!bar) return;
    const std::size_t slash = templatePath.rfind('/');
    const std::string chosen =
        slash == std::string::npos ? templatePath : templatePath.substr(slash + 1);
    for (eng::Transform* child : bar->transform().children())
        if (auto* image = child->gameObject().getComponent<eng::ui::Image>())
            image->color = child->gameObject().name == chosen ? kChosen : kOther;
}

}  // namespace Quillmoor
