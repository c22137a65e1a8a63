#include "effects/splats.h"

#include "engine/render/sprite_renderer.h"

namespace Quillmoor {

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
