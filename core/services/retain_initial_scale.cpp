#include "core/services/retain_initial_scale.h"

#include <algorithm>

#include "engine/scene/fields.h"

namespace Quillmoor {

void RetainInitialScale::onCreated() {
    _initialScale = transform().localScale().xy();
}

void RetainInitialScale::RetainScale() {
    eng::Transform* parent = transform().parent();
    if (!parent) return;
    eng::Vec3 ps = parent->lossyScale();
    // A mirrored (negative) or vanished parent scale gives 0, not a flipped child.
    auto keep = [](float initial, float parentScale) {
        return parentScale != 0 ? std::max(0.0f, initial / parentScale) : 0.0f;
    };
    transform().setLocalScale({keep(_initialScale.x, ps.x), keep(_initialScale.y, ps.y), 0});
}

QM_COMPONENT_TYPE(RetainInitialScale, eng::ExecutionOrder::Default,
                  f("_initialScale", &RetainInitialScale::_initialScale));

}  // namespace Quillmoor
