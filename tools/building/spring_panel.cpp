#include "tools/building/spring_panel.h"

#include "construction/springs/piston.h"
#include "construction/springs/spring.h"
#include "core/input/busy_flags.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(SpringPanel, eng::ExecutionOrder::Default, f.base<LinkTool>();
                  f("IsFixed", &SpringPanel::IsFixed));
QM_COMPONENT_TYPE(PistonPanel, eng::ExecutionOrder::Default, f.base<LinkTool>();
                  f("IsAutomatic", &PistonPanel::IsAutomatic));

namespace {

constexpr unsigned kRoles =
    BusyFlags::HoldsCamera | BusyFlags::ReleasesGrabs | BusyFlags::BlocksGrabs;
const bool watched = BusyFlags::Watch(&SpringPanel::IsBusy, kRoles) &&
                     BusyFlags::Watch(&PistonPanel::IsBusy, kRoles);

}  // namespace

void SpringPanel::makeLink(eng::RigidBody& first, eng::Vec2 firstPoint, eng::RigidBody& second,
                           eng::Vec2 secondPoint) {
    (void)watched;
    first.gameObject().addComponent<Spring>()->Build(&first, firstPoint, &second, secondPoint,
                                                     IsFixed);
}

void PistonPanel::makeLink(eng::RigidBody& first, eng::Vec2 firstPoint, eng::RigidBody& second,
                           eng::Vec2 secondPoint) {
    first.gameObject().addComponent<Piston>()->Build(&first, firstPoint, &second, secondPoint,
                                                     IsAutomatic);
}

}  // namespace Quillmoor
