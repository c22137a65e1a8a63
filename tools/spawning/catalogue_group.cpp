#include "tools/spawning/catalogue_group.h"

#include "engine/scene/fields.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(CatalogueGroup, eng::ExecutionOrder::Default,
                  f("Templates", &CatalogueGroup::Templates);
                  f("_grid", &CatalogueGroup::_grid); f("_columns", &CatalogueGroup::_columns));

}  // namespace Quillmoor
