#include "app/game_statics.h"

#include "control/control_panel.h"
#include "core/camera/camera.h"
#include "core/input/input.h"
#include "core/settings/settings.h"
#include "core/shell/frames_counter.h"
#include "core/shell/singleton.h"
#include "creations/rooms/room_history.h"
#include "items/firearms/firearm.h"
#include "items/firearms/projectile.h"
#include "ragdoll/grabber_view.h"
#include "ragdoll/hands/control_panel_view.h"
#include "tools/building/building_statics.h"
#include "tools/affect/puppeter_panel.h"
#include "tools/building/plank_panel.h"
#include "tools/building/pliers_panel.h"
#include "tools/building/screw_joint_panel.h"
#include "tools/spawning/grabber.h"
#include "tools/spawning/spawn_panel.h"
#include "tools/toolbar/main_panel.h"

namespace qm {

void resetGameStatics() {
    using namespace Quillmoor;
    Settings::RestoreAllDefaults();
    Input::ResetStatics();
    Camera::ResetStatics();
    Singleton::ResetStatics();
    FramesCounter::ResetStatics();
    GrabberView::Reset();
    Projectile::ResetStatics();
    Firearm::PossessedObject = nullptr;
    ControlPanel::ResetStatics();
    MainPanel::ResetStatics();
    Grabber::ResetStatics();
    SpawnPanel::ResetStatics();
    ResetBuildingToolStatics();
    PuppeterPanel::ResetStatics();
    PlankPanel::ResetStatics();
    ScrewJointPanel::ResetStatics();
    PliersPanel::ResetStatics();
    RoomHistory::ResetStatics();
}

}  // namespace qm
