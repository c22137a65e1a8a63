#include "tools/building/pliers_panel.h"

#include <array>

#include "construction/connectors/auto_joint.h"
#include "core/history/user_action.h"
#include "core/input/input.h"
#include "engine/physics/circle_collider.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(PliersPanel, eng::ExecutionOrder::Default, f("Message", &PliersPanel::Message));

namespace {

bool hitByProbes(const eng::CircleCollider& circle, eng::Vec2 point) {
    constexpr float r = PliersPanel::kReach;
    static constexpr std::array<eng::Vec2, 9> offsets = {
        {{0, 0}, {r, 0}, {0, r}, {0, -r}, {-r, 0}, {r, r}, {r, -r}, {-r, -r}, {-r, r}}};
    for (eng::Vec2 offset : offsets)
        if (circle.overlapPoint(point + offset)) return true;
    return false;
}

}  // namespace

void PliersPanel::onEnabled() {
    if (eng::GameObject* hint = Message.get()) hint->setActive(!_messageShown);
}

void PliersPanel::onDisabled() {
    if (eng::GameObject* hint = Message.get()) hint->setActive(false);
}

void PliersPanel::onUpdate() {
    if (Input::Down && !Input::IsInputOverUI) PullOut(Input::WorldPosition().xy());
}

int PliersPanel::PullOut(eng::Vec2 point) {
    int removed = 0;
    for (eng::GameObject* object : scene().findWithTag(AutoJoint::kTag)) {
        auto* connector = object->getComponent<AutoJoint>();
        eng::CircleCollider* circle = connector ? connector->Circle() : nullptr;
        if (!circle || !hitByProbes(*circle, point)) continue;
        scene().destroy(object);
        ++removed;
        _messageShown = true;
        if (eng::GameObject* hint = Message.get()) hint->setActive(false);
    }
    if (removed > 0) UserAction::Finished();
    return removed;
}

}  // namespace Quillmoor
