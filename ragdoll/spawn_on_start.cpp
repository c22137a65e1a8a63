#include "ragdoll/spawn_on_start.h"

#include "core/services/spawning.h"
#include "core/settings/settings.h"
#include "engine/scene/fields.h"
#include "engine/templates/templates.h"
#include "engine/util/log.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(SpawnOnStart, eng::ExecutionOrder::Default,
                  f("_template", &SpawnOnStart::_template);
                  f("Position", &SpawnOnStart::Position));

namespace {

eng::Vec2 templatePosition(const std::string& path) {
    const auto& node = eng::Templates::node(path);
    if (!node.contains("position")) return {};
    const auto& p = node["position"];
    if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) return {};
    return {p[0].get<float>(), p[1].get<float>()};
}

}  // namespace

void SpawnOnStart::onFirstFrame() {
    if (!Settings::CreateStickmanOnStart.on() || _template.empty()) return;
    try {
        bool atOwnPosition =
            Position.x * Position.x + Position.y * Position.y + Position.z * Position.z < 1e-10f;
        SpawnWithStamp(_template.path,
                       atOwnPosition ? templatePosition(_template.path) : Position.xy());
    } catch (const eng::TemplateError& e) {
        eng::logError(e.what());
    }
}

}  // namespace Quillmoor
