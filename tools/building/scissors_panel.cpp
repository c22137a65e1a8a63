#include "tools/building/scissors_panel.h"

#include "construction/ropes/rope_attacher.h"
#include "construction/ropes/rope_bridge.h"
#include "construction/springs/body_link.h"
#include "core/input/busy_flags.h"
#include "core/input/input.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(ScissorsPanel, eng::ExecutionOrder::Default,
                  f("Message", &ScissorsPanel::Message);
                  f("_downPoint", &ScissorsPanel::_downPoint);
                  f("_upPoint", &ScissorsPanel::_upPoint);
                  f("_lineRenderer", &ScissorsPanel::_lineRenderer));

namespace {

const bool watched =
    BusyFlags::Watch(&ScissorsPanel::IsBusy, BusyFlags::HoldsCamera | BusyFlags::ReleasesGrabs);

}  // namespace

void ScissorsPanel::ResetStatics() {
    IsBusy = false;
    _messageShown = false;
}

bool ScissorsPanel::FasterLineSegmentIntersection(eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3,
                                                  eng::Vec2 p4) {
    eng::Vec2 a = p2 - p1, b = p3 - p4, c = p1 - p3;
    float f = a.y * b.x - a.x * b.y;
    if (f == 0) return false;
    float d = b.y * c.x - b.x * c.y;
    float e = a.x * c.y - a.y * c.x;
    if (f > 0) return d >= 0 && d <= f && e >= 0 && e <= f;
    return d <= 0 && d >= f && e <= 0 && e >= f;
}

void ScissorsPanel::onCreated() {
    (void)watched;
    _lineRenderer = getComponent<eng::LineRenderer>();
    if (eng::LineRenderer* line = _lineRenderer.get()) line->setEnabled(false);
}

void ScissorsPanel::onEnabled() {
    showHint(!_messageShown);
}

void ScissorsPanel::onDisabled() {
    showHint(false);
    IsBusy = false;
    if (eng::LineRenderer* line = _lineRenderer.get()) line->setEnabled(false);
}

void ScissorsPanel::showHint(bool show) {
    if (eng::GameObject* hint = Message.get()) hint->setActive(show);
}

void ScissorsPanel::onUpdate() {
    eng::Vec2 pointer = Input::WorldPosition().xy();
    if (Input::Down && !Input::IsInputOverUI) {
        IsBusy = true;
        _downPoint = pointer;
        showHint(false);
    }
    eng::LineRenderer* line = _lineRenderer.get();
    if (IsBusy && Input::Hold && line) {
        line->setEnabled(true);
        line->points = {eng::Vec3{_downPoint, 0}, eng::Vec3{pointer, 0}};
    }
    // Only a release that ends a cut begun here cuts.
    if (!Input::Up || !IsBusy) return;
    IsBusy = false;
    if (line) line->setEnabled(false);
    _upPoint = pointer;
    showHint(!_messageShown);
    Cut(_downPoint, _upPoint);
}

void ScissorsPanel::cutOne() {
    _messageShown = true;
    showHint(false);
}

int ScissorsPanel::Cut(eng::Vec2 from, eng::Vec2 to) {
    int cut = 0;
    std::vector<RopeAttacher*> ropes;
    std::vector<BodyLink*> links;
    for (eng::GameObject* root : scene().roots()) {
        for (RopeAttacher* rope : root->getComponentsInChildren<RopeAttacher>())
            ropes.push_back(rope);
        for (BodyLink* link : root->getComponentsInChildren<BodyLink>()) links.push_back(link);
    }
    for (RopeAttacher* rope : ropes) {
        RopeBridge* picture = rope->_ropeBridge.get();
        if (!picture ||
            !FasterLineSegmentIntersection(from, to, picture->StartPoint, picture->EndPoint))
            continue;
        rope->Remove();
        cutOne();
        ++cut;
    }
    for (BodyLink* link : links) {
        if (!FasterLineSegmentIntersection(from, to, link->firstWorldPoint(),
                                           link->secondWorldPoint()))
            continue;
        scene().destroy(link);
        cutOne();
        ++cut;
    }
    return cut;
}

}  // namespace Quillmoor
