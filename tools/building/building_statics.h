#pragma once

namespace Quillmoor {

// The statics of the rope, spring, piston and scissors tools, and of the
// ropes they make, as they are before the first frame.
void ResetBuildingToolStatics();

}  // namespace Quillmoor
