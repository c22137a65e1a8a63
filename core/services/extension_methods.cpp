#include "core/services/extension_methods.h"

#include "core/services/retain_initial_scale.h"
#include "engine/scene/component_type.h"
#include "engine/scene/game_object.h"

namespace Quillmoor {

void ExtensionMethods::Flip(eng::Transform& t) {
    eng::Vec3 s = t.localScale();
    t.setLocalScale({-s.x, s.y, s.z});
}

bool ExtensionMethods::IsFlippedWorld(const eng::Transform& t) {
    return t.lossyScale().x < 0;
}

void ExtensionMethods::ScaleBypassChildren(eng::Transform& t, eng::Vec2 scale) {
    t.setLocalScale({scale.x, scale.y, 0});
    for (eng::Transform* child : t.children())
        if (auto* keeper = child->gameObject().getComponentInChildren<RetainInitialScale>(true))
            keeper->RetainScale();
}

std::string ExtensionMethods::GetPath(const eng::Transform& t) {
    return t.gameObject().path();
}

eng::Component* ExtensionMethods::GetCopyOf(eng::Component& component,
                                            const eng::Component& other) {
    return eng::copyFields(component, other) ? &component : nullptr;
}

}  // namespace Quillmoor
