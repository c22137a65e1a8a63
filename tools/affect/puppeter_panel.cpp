#include "tools/affect/puppeter_panel.h"

#include "core/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "tools/affect/puppeter.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(PuppeterPanel, eng::ExecutionOrder::Default,
                  f("Message", &PuppeterPanel::Message));

namespace {
constexpr float kPickRadius = 0.25f;
}

void PuppeterPanel::showMessage(bool on) {
    eng::GameObject* message = Message.get();
    if (message && !gameObject().destroyRequested()) message->setActive(on);
}

void PuppeterPanel::onEnabled() {
    if (!_selectMessageShown) showMessage(true);
}

void PuppeterPanel::onDisabled() {
    showMessage(false);
}

void PuppeterPanel::onUpdate() {
    if (!Input::Down || Input::IsInputOverUI) return;
    eng::Collider* collider = Input::GetClosestCollider(Input::WorldPosition().xy(), kPickRadius);
    eng::RigidBody* body = collider ? collider->attachedRigidBody() : nullptr;
    if (!body) return;
    _selectMessageShown = true;
    showMessage(false);
    if (auto* recorder = body->gameObject().getComponent<Puppeter>()) {
        scene().destroy(recorder);
        return;
    }
    body->gameObject().addComponent<Puppeter>()->Started();
}

}  // namespace Quillmoor
