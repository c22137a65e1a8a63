#pragma once
#include "engine/scene/component.h"

namespace Quillmoor {

// One number kept on an object for whoever reads it later (a rubber rope's
// longest rest length, read by blueprint capture).
class DataHolder : public eng::Component {
    QM_COMPONENT(DataHolder)
  public:
    float Number = 0;
};

}  // namespace Quillmoor
