#include "tools/building/rope_panel.h"

#include <nlohmann/json.hpp>

#include "construction/ropes/rope_attacher.h"
#include "core/input/busy_flags.h"
#include "core/input/input.h"
#include "core/services/time_stamper.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/ui/actions.h"
#include "tools/building/body_pick.h"
#include "tools/building/kind_buttons.h"
#include "tools/spawning/grabber.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(RopePanel, eng::ExecutionOrder::Default,
                  f("HoldAndDragToBuildMessage", &RopePanel::HoldAndDragToBuildMessage);
                  f("RopeTemplate", &RopePanel::RopeTemplate);
                  f("_startRigidBody", &RopePanel::_startRigidBody);
                  f("_startCollider", &RopePanel::_startCollider);
                  f("_endCollider", &RopePanel::_endCollider);
                  f("_startOffset", &RopePanel::_startOffset);
                  f("_lineRenderer", &RopePanel::_lineRenderer);
                  f("PanelToHideWhileBuilding", &RopePanel::PanelToHideWhileBuilding));

QM_UI_ACTIONS(RopePanel, {"SetTemplate", &RopePanel::SetTemplate});

namespace {

const bool watched = BusyFlags::Watch(&RopePanel::IsBuilding, BusyFlags::HoldsCamera) &&
                     BusyFlags::Watch(&RopePanel::_isOpen, BusyFlags::BlocksGrabs);

// A rope is made only this far from the start body's origin.
constexpr float kShortestDrag = 0.1f;

// The colour a rope template draws its line in, for the preview.
eng::Color lineColorOf(const eng::TemplateRef& rope) {
    eng::Color color;
    if (rope.empty() || !eng::Templates::exists(rope.path)) return color;
    for (const auto& c :
         eng::Templates::node(rope.path).value("components", nlohmann::json::array()))
        if (c.value("type", "") == "LineRenderer" && c.contains("fields") &&
            c["fields"].contains("startColor")) {
            try {
                eng::FieldCodec<eng::Color>::load(color, c["fields"]["startColor"], {});
            } catch (const std::exception&) {
                // A colour the template cannot give leaves the preview white.
            }
        }
    return color;
}

}  // namespace

void RopePanel::ResetStatics() {
    Instance.reset();
    IsBuilding = false;
    _messageShown = false;
    _isOpen = false;
}

void RopePanel::SetTemplate(const std::string& templatePath) {
    RopeTemplate = eng::TemplateRef{templatePath};
    // The kind buttons are the panel hidden while building.
    HighlightKind(PanelToHideWhileBuilding.get(), RopeTemplate.path);
}

void RopePanel::onCreated() {
    _lineRenderer = getComponent<eng::LineRenderer>();
    if (eng::LineRenderer* line = _lineRenderer.get()) line->setEnabled(false);
}

void RopePanel::onEnabled() {
    (void)watched;
    Instance = this;
    _isOpen = true;
    showHint(!_messageShown);
    HighlightKind(PanelToHideWhileBuilding.get(), RopeTemplate.path);
}

void RopePanel::onDisabled() {
    _isOpen = false;
    endDrag();
}

void RopePanel::showHint(bool show) {
    if (eng::GameObject* hint = HoldAndDragToBuildMessage.get()) hint->setActive(show);
}

void RopePanel::onUpdate() {
    if (Input::Down && !Input::IsInputOverUI && !Grabber::HasGrabbedSomething) startDrag();
    if (!IsBuilding) return;
    if (!_startRigidBody || !_startCollider) {
        // The start body went away during the drag.
        endDrag();
        return;
    }
    if (Input::Hold) drawPreview();
    if (Input::Up) finishDrag();
}

void RopePanel::startDrag() {
    std::optional<BodyPick> pick = BodyPick::At(Input::WorldPosition().xy());
    if (!pick) return;
    if (eng::GameObject* panel = PanelToHideWhileBuilding.get()) panel->setActive(false);
    showHint(false);
    IsBuilding = true;
    if (eng::LineRenderer* line = _lineRenderer.get()) {
        eng::Color color = lineColorOf(RopeTemplate);
        line->startColor = color;
        line->endColor = color;
        line->points.clear();
        line->setEnabled(true);
    }
    _startCollider = pick->collider;
    _startRigidBody = pick->body;
    _startOffset = eng::Vec3{pick->localPoint, 0};
}

void RopePanel::drawPreview() {
    eng::LineRenderer* line = _lineRenderer.get();
    if (!line) return;
    eng::Vec2 start = _startRigidBody->transform().transformPoint(_startOffset.xy());
    line->points = {eng::Vec3{start, 0}, eng::Vec3{Input::WorldPosition().xy(), 0}};
}

// The drag is over, with or without a rope.
void RopePanel::endDrag() {
    if (eng::GameObject* panel = PanelToHideWhileBuilding.get()) panel->setActive(true);
    IsBuilding = false;
    if (eng::LineRenderer* line = _lineRenderer.get()) line->setEnabled(false);
}

void RopePanel::finishDrag() {
    endDrag();
    if (!makeRope()) showHint(!_messageShown);
}

bool RopePanel::makeRope() {
    eng::Vec2 pointer = Input::WorldPosition().xy();
    eng::RigidBody* start = _startRigidBody.get();
    if (eng::distance(pointer, start->transform().position().xy()) < kShortestDrag) return false;
    std::optional<BodyPick> end = BodyPick::At(pointer);
    if (!end || end->body == start || RopeTemplate.empty()) return false;
    eng::GameObject* ropeObject = nullptr;
    try {
        ropeObject = eng::Templates::instantiate(scene(), RopeTemplate.path);
    } catch (const eng::TemplateError&) {
        return false;
    }
    RopeAttacher* rope = ropeObject->getComponent<RopeAttacher>();
    if (!rope) {
        scene().destroy(ropeObject);
        return false;
    }
    _messageShown = true;
    ropeObject->addComponent<TimeStamper>();
    _endCollider = end->collider;
    rope->Attach(start, _startOffset, end->body, _startCollider.get(), end->collider);
    // Nothing half-built stays behind.
    if (!rope->_jointSet) scene().destroy(ropeObject);
    return rope->_jointSet;
}

}  // namespace Quillmoor
