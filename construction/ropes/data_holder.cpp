#include "construction/ropes/data_holder.h"

#include "engine/scene/fields.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(DataHolder, eng::ExecutionOrder::Default, f("Number", &DataHolder::Number));

}  // namespace Quillmoor
