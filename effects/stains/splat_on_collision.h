#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/template_ref.h"

namespace Quillmoor {

// A staining object: whatever it touches gets one of its stains.
class SplatOnCollision : public eng::Component {
    QM_COMPONENT(SplatOnCollision)
  public:
    std::vector<eng::TemplateRef> _templates;

    void onContactBegin(const eng::Collision& collision) override;
};

}  // namespace Quillmoor
