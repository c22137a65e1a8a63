#include "construction/connectors/auto_joint.h"

#include "core/settings/settings.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(AutoJoint, eng::ExecutionOrder::Default, f("Joint", &AutoJoint::Joint);
                  f("IsScrew", &AutoJoint::IsScrew); f("Collidable", &AutoJoint::Collidable);
                  f("IsHidden", &AutoJoint::IsHidden);
                  f("_spriteRenderer", &AutoJoint::_spriteRenderer);
                  f("_attached", &AutoJoint::_attached));

namespace {

bool joinable(const eng::Collider& c) {
    const std::string& tag = c.gameObject().tag;
    return !c.isTrigger() && tag != AutoJoint::kTag && tag != "Room Bounds" &&
           c.attachedRigidBody();
}

}  // namespace

void AutoJoint::onCreated() {
    _spriteRenderer = getComponent<eng::SpriteRenderer>();
}

eng::CircleCollider* AutoJoint::Circle() const {
    return getComponent<eng::CircleCollider>();
}

void AutoJoint::Hide() {
    IsHidden = true;
    UpdateTransparency();
}

void AutoJoint::UnHide() {
    IsHidden = false;
    UpdateTransparency();
}

void AutoJoint::UpdateTransparency() {
    if (eng::SpriteRenderer* sprite = _spriteRenderer.get()) sprite->color.a = IsHidden ? 0 : 1;
}

void AutoJoint::onFirstFrame() {
    attach();
    if (!Joint) scene().destroy(&gameObject());
}

void AutoJoint::attach() {
    eng::CircleCollider* circle = Circle();
    const float radius = circle ? circle->radius() : 0.1f;
    const eng::Vec2 at = transform().position().xy();
    eng::RigidBody* first = nullptr;
    for (eng::Collider* c : eng::Physics::overlapCircleAll(at, radius)) {
        if (!c || c == circle || !joinable(*c)) continue;
        eng::RigidBody* body = c->attachedRigidBody();
        if (!first) {
            first = body;
            attachFirst(*body);
        } else if (body != first) {  // a joint between one body and itself holds nothing
            attachSecond(*body);
            return;
        }
    }
}

// Until a second body joins, the joint pins the body to the world here.
void AutoJoint::attachFirst(eng::RigidBody& body) {
    eng::AnchoredJoint* joint = nullptr;
    if (IsScrew)
        joint = body.gameObject().addComponent<eng::FixedJoint>();
    else
        joint = body.gameObject().addComponent<eng::HingeJoint>();
    const float limit = Settings::MinForceToBreakConnectors;
    joint->setBreakForce(limit < kUnbreakableForce ? limit : eng::kInfinity);
    joint->setAutoConfigureConnectedAnchor(true);
    joint->setAnchor(body.transform().inverseTransformPoint(transform().position().xy()));
    joint->setEnableCollision(true);
    Joint = joint;
    _attached = true;
}

void AutoJoint::attachSecond(eng::RigidBody& body) {
    eng::AnchoredJoint* joint = Joint.get();
    joint->setConnectedBody(&body);
    joint->setAutoConfigureConnectedAnchor(false);
    joint->setConnectedAnchor(body.transform().inverseTransformPoint(transform().position().xy()));
    joint->setEnableCollision(Collidable);
}

void AutoJoint::onUpdate() {
    eng::AnchoredJoint* joint = Joint.get();
    if (joint && !transform().parent())
        transform().setPosition(joint->transform().transformPoint(joint->anchor()));
    if (!_attached) return;
    if (IsHidden)
        if (eng::SpriteRenderer* sprite = _spriteRenderer.get(); sprite && sprite->color.a > 0)
            sprite->color.a = 0;
    if (!joint || joint->broken()) scene().destroy(&gameObject());
}

void AutoJoint::onDisabled() {
    removeJoint();
}

void AutoJoint::removeJoint() {
    if (eng::AnchoredJoint* joint = Joint.get()) scene().destroy(joint);
    Joint.reset();
}

}  // namespace Quillmoor
