#include "tools/building/screw_joint_panel.h"

#include "core/history/user_action.h"
#include "core/input/input.h"
#include "core/services/spawning.h"
#include "engine/physics/collider.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/templates/templates.h"
#include "engine/ui/actions.h"
#include "engine/util/log.h"
#include "engine/util/random.h"
#include "tools/building/kind_buttons.h"
#include "tools/spawning/grabber.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(ScrewJointPanel, eng::ExecutionOrder::Default,
                  f("JointTemplate", &ScrewJointPanel::JointTemplate);
                  f("Message", &ScrewJointPanel::Message); f("_kinds", &ScrewJointPanel::_kinds));

QM_UI_ACTIONS(ScrewJointPanel, {"SetTemplate", &ScrewJointPanel::SetTemplate});

void ScrewJointPanel::SetTemplate(const std::string& templatePath) {
    JointTemplate.path = templatePath;
    HighlightKind(_kinds.get(), templatePath);
}

void ScrewJointPanel::onEnabled() {
    HighlightKind(_kinds.get(), JointTemplate.path);
    if (eng::GameObject* hint = Message.get()) hint->setActive(!_messageShown);
}

void ScrewJointPanel::onDisabled() {
    if (eng::GameObject* hint = Message.get()) hint->setActive(false);
}

void ScrewJointPanel::onUpdate() {
    if (!Input::Down || Input::IsInputOverUI) return;
    const eng::Vec2 at = Input::WorldPosition().xy();
    eng::Collider* picked = Input::GetClosestCollider(at, Grabber::kPickRadius);
    if (picked && picked->gameObject().layer == eng::Layers::index("Water Collide")) return;
    if (JointTemplate.empty() || !eng::Templates::exists(JointTemplate.path)) return;
    try {
        eng::GameObject* connector = SpawnWithStamp(JointTemplate.path, at);
        connector->transform().setRotation(eng::Random::range(0.0f, 360.0f));
    } catch (const std::exception& e) {
        eng::logWarning("cannot place \"" + JointTemplate.path + "\": " + e.what());
        return;
    }
    _messageShown = true;
    UserAction::Finished();
    if (eng::GameObject* hint = Message.get()) hint->setActive(false);
}

}  // namespace Quillmoor
