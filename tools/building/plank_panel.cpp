#include "tools/building/plank_panel.h"

#include <cmath>

#include "construction/planks/plank.h"
#include "core/history/user_action.h"
#include "core/input/busy_flags.h"
#include "core/input/input.h"
#include "core/services/spawning.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/ui/actions.h"
#include "engine/util/log.h"
#include "tools/building/kind_buttons.h"
#include "tools/spawning/grabber.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(PlankPanel, eng::ExecutionOrder::Default,
                  f("HoldAndDragToBuildMessage", &PlankPanel::HoldAndDragToBuildMessage);
                  f("PlankTemplate", &PlankPanel::PlankTemplate);
                  f("_plankInstance", &PlankPanel::_plankInstance);
                  f("_plankRenderer", &PlankPanel::_plankRenderer);
                  f("_creationPoint", &PlankPanel::_creationPoint);
                  f("_colliders", &PlankPanel::_colliders);
                  f("PanelToHideWhileBuilding", &PlankPanel::PanelToHideWhileBuilding));

QM_UI_ACTIONS(PlankPanel, {"SetTemplate", &PlankPanel::SetTemplate});

namespace {

const bool watched =
    BusyFlags::Watch(&PlankPanel::IsBuilding, BusyFlags::HoldsCamera | BusyFlags::BlocksGrabs);

void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (eng::GameObject* o = object.get()) o->setActive(active);
}

}  // namespace

void PlankPanel::ResetStatics() {
    Instance.reset();
    IsBuilding = false;
    _messageShown = false;
}

void PlankPanel::SetTemplate(const std::string& templatePath) {
    PlankTemplate.path = templatePath;
    HighlightKind(PanelToHideWhileBuilding.get(), templatePath);
}

void PlankPanel::onEnabled() {
    Instance = this;
    HighlightKind(PanelToHideWhileBuilding.get(), PlankTemplate.path);
    if (!_messageShown) setActive(HoldAndDragToBuildMessage, true);
}

// A drag cut short leaves nothing half-built behind.
void PlankPanel::onDisabled() {
    if (IsBuilding)
        if (eng::GameObject* element = _plankInstance.get()) scene().destroy(element);
    _plankInstance.reset();
    stopBuilding();
    setActive(HoldAndDragToBuildMessage, false);
}

void PlankPanel::stopBuilding() {
    setActive(PanelToHideWhileBuilding, true);
    IsBuilding = false;
}

void PlankPanel::onUpdate() {
    const eng::Vec2 pointer = Input::WorldPosition().xy();
    if (Input::Down && !Input::IsInputOverUI && !Grabber::HasGrabbedSomething && !IsBuilding)
        startBuilding(pointer);
    if (!IsBuilding) return;
    if (!_plankInstance) {  // removed by something else mid-drag
        stopBuilding();
        return;
    }
    if (Input::Hold) stretchTo(pointer);
    if (Input::Up) finish(pointer);
}

void PlankPanel::startBuilding(eng::Vec2 at) {
    if (PlankTemplate.empty() || !eng::Templates::exists(PlankTemplate.path)) return;
    eng::GameObject* element = nullptr;
    try {
        element = SpawnWithStamp(PlankTemplate.path, at);
    } catch (const std::exception& e) {
        eng::logWarning("cannot draw \"" + PlankTemplate.path + "\": " + e.what());
        return;
    }
    setActive(PanelToHideWhileBuilding, false);
    setActive(HoldAndDragToBuildMessage, false);
    IsBuilding = true;
    _creationPoint = at;
    element->transform().setRotation(0);
    _plankInstance = element;
    _plankRenderer = element->getComponentInChildren<eng::SpriteRenderer>(true);
    _colliders.clear();
    for (eng::BoxCollider* box : element->getComponentsInChildren<eng::BoxCollider>(true))
        _colliders.push_back(box);
    stretchTo(at);
}

void PlankPanel::stretchTo(eng::Vec2 pointer) {
    eng::GameObject* element = _plankInstance.get();
    const eng::Vec2 along = pointer - _creationPoint;
    if (along.sqrMagnitude() > 0)
        element->transform().setRotation(std::atan2(along.y, along.x) * eng::kRad2Deg);
    if (auto* plank = element->getComponent<Plank>()) plank->SetLength(along.magnitude());
}

void PlankPanel::finish(eng::Vec2 pointer) {
    stopBuilding();
    eng::GameObject* element = _plankInstance.get();
    _plankInstance.reset();
    auto* plank = element->getComponent<Plank>();
    const bool tooShort = (pointer - _creationPoint).magnitude() < kMinLength;
    if (tooShort || Input::IsInputOverUI || !plank) {
        scene().destroy(element);
        return;
    }
    plank->Build(_creationPoint, pointer);
    _messageShown = true;
    UserAction::Finished();
}

}  // namespace Quillmoor
