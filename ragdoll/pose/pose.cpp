#include "ragdoll/pose/pose.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(Pose, eng::ExecutionOrder::Default,
                  f("Stickman", &Pose::Stickman)("_color", &Pose::_color)("_spriteRenderers",
                                                                          &Pose::_spriteRenderers));

void Pose::onCreated() {
    _spriteRenderers.clear();
    for (eng::SpriteRenderer* r : gameObject().getComponentsInChildren<eng::SpriteRenderer>(true))
        _spriteRenderers.emplace_back(r);
    _color.a = 0;
    for (const auto& r : _spriteRenderers) r->color = _color;
}

void Pose::onLateUpdate() {
#ifdef NDEBUG
    for (const auto& ref : _spriteRenderers)
        if (eng::SpriteRenderer* r = ref.get())
            if (r->color.a > 0) r->color.a = 0;
#endif
}

}  // namespace Quillmoor
