#pragma once
#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace Quillmoor {

// Keeps an object's world size when its parent is resized.
class RetainInitialScale : public eng::Component {
    QM_COMPONENT(RetainInitialScale)
  public:
    eng::Vec2 _initialScale{1, 1};

    void onCreated() override;
    void RetainScale();
};

}  // namespace Quillmoor
