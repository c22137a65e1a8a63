#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"

namespace Quillmoor {

// One group of the catalogue (characters, items, environment): the
// templates it offers, in order, and the grid their previews fill.
class CatalogueGroup : public eng::Component {
    QM_COMPONENT(CatalogueGroup)
  public:
    std::vector<eng::TemplateRef> Templates;
    eng::Ref<eng::GameObject> _grid;
    int _columns = 2;
};

}  // namespace Quillmoor
