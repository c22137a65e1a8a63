#include "tools/building/building_statics.h"

#include "construction/ropes/rope_bridge.h"
#include "tools/building/rope_panel.h"
#include "tools/building/scissors_panel.h"
#include "tools/building/spring_panel.h"

namespace Quillmoor {

void ResetBuildingToolStatics() {
    RopeBridge::ResetStatics();
    RopePanel::ResetStatics();
    ScissorsPanel::ResetStatics();
    SpringPanel::IsBusy = false;
    PistonPanel::IsBusy = false;
}

}  // namespace Quillmoor
