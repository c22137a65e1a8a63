#include "items/explosives/explosives.h"

#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/templates/templates.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(Explosives, eng::ExecutionOrder::Default,
                  f("_explosionTemplate",
                    &Explosives::_explosionTemplate)("_hasExploaded", &Explosives::_hasExploaded));

void Explosives::Explode() {
    if (_hasExploaded) return;
    _hasExploaded = true;
    eng::Vec2 at = transform().position().xy();
    if (!_explosionTemplate.empty())
        eng::Templates::instantiate(scene(), _explosionTemplate.path, at);
    scene().destroy(&gameObject());
}

}  // namespace Quillmoor
