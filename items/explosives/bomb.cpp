#include "items/explosives/bomb.h"

#include "engine/scene/fields.h"
#include "items/handheld/wire_code_field.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(Bomb, eng::ExecutionOrder::Default,
                  f.base<Explosives>()("WireCode", &Bomb::_wireCode));

}  // namespace Quillmoor
