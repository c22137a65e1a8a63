#include "core/options/options_panel.h"

#include "engine/scene/fields.h"

namespace Quillmoor {

void OptionsPanel::Initialize() {}

QM_COMPONENT_TYPE(OptionsPanel, 0, );

}  // namespace Quillmoor
