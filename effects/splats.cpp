#include "effects/splats.h"

#include "core/services/fade_and_destroy.h"
#include "engine/render/sprite_renderer.h"

namespace Quillmoor {
namespace {
// A stain that fades away leaves the list as it goes.
[[maybe_unused]] const bool forgetsFadedStains = FadeAndDestroy::WhenGone(&Splats::Forget);
}  // namespace

std::vector<eng::Ref<eng::SpriteRenderer>>& Splats::Live() {
    static std::vector<eng::Ref<eng::SpriteRenderer>> live;
    return live;
}

void Splats::Forget(const eng::SpriteRenderer* splat) {
    std::erase_if(Live(), [splat](const eng::Ref<eng::SpriteRenderer>& r) {
        return !r || (splat && r.get() == splat);
    });
}

}  // namespace Quillmoor
