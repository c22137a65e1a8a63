#include "tools/building/link_tool.h"

#include "construction/springs/body_link.h"
#include "core/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "tools/building/body_pick.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(LinkTool, eng::ExecutionOrder::Default, f("ChosenBody", &LinkTool::ChosenBody);
                  f("_chosenBodyPoint", &LinkTool::_chosenBodyPoint);
                  f("_lineRenderer", &LinkTool::_lineRenderer));

void LinkTool::onCreated() {
    _lineRenderer = getComponent<eng::LineRenderer>();
    hidePreview();
}

// A drag the tool did not see end leaves nothing busy behind.
void LinkTool::onDisabled() {
    busyFlag() = false;
    hidePreview();
}

void LinkTool::onUpdate() {
    if (Input::Down && !Input::IsInputOverUI) choose();
    if (!busyFlag()) return;
    if (!ChosenBody) {
        // The first body went away during the drag.
        busyFlag() = false;
        hidePreview();
        return;
    }
    if (Input::Hold) drawPreview();
    if (Input::Up) finish();
}

void LinkTool::choose() {
    std::optional<BodyPick> pick = BodyPick::At(Input::WorldPosition().xy());
    if (!pick) return;
    ChosenBody = pick->body;
    _chosenBodyPoint = pick->localPoint;
    busyFlag() = true;
}

void LinkTool::drawPreview() {
    eng::LineRenderer* line = _lineRenderer.get();
    if (!line) return;
    line->setEnabled(true);
    eng::Vec2 start = ChosenBody->transform().transformPoint(_chosenBodyPoint);
    line->points = {eng::Vec3{start, 0}, eng::Vec3{Input::WorldPosition().xy(), 0}};
}

void LinkTool::hidePreview() {
    if (eng::LineRenderer* line = _lineRenderer.get()) line->setEnabled(false);
}

void LinkTool::finish() {
    busyFlag() = false;
    hidePreview();
    std::optional<BodyPick> second = BodyPick::At(Input::WorldPosition().xy());
    eng::RigidBody* first = ChosenBody.get();
    if (!second || second->body == first) return;
    if (!BodyLink::CanLink(first, _chosenBodyPoint, second->body, second->localPoint)) return;
    makeLink(*first, _chosenBodyPoint, *second->body, second->localPoint);
}

}  // namespace Quillmoor
