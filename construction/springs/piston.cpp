#include "construction/springs/piston.h"

#include "engine/physics/rigid_body.h"
#include "engine/physics/slider_joint.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "items/handheld/wire_code_field.h"

namespace Quillmoor {

namespace {

// Within the solver's slop of a limit counts as at it, or a motor pressing
// into a soft limit would never turn.
constexpr float kLimitSlop = 0.005f;

}  // namespace

QM_COMPONENT_TYPE(Piston, eng::ExecutionOrder::Default, f.base<BodyLink>();
                  f("SliderJoint", &Piston::SliderJoint); f("IsAuto", &Piston::IsAuto);
                  f("AutoPistonColor", &Piston::AutoPistonColor);
                  f("WireCode", &Piston::_wireCode));

bool Piston::Build(eng::RigidBody* first, eng::Vec2 firstPoint, eng::RigidBody* second,
                   eng::Vec2 secondPoint, bool isAuto) {
    if (!begin(first, firstPoint, second, secondPoint)) return false;
    IsAuto = isAuto;
    styleLine(0.075f, "Piston", isAuto ? AutoPistonColor : kManualPistonColor);
    float length = eng::distance(firstWorldPoint(), secondWorldPoint());

    eng::SliderJoint* slider = first->gameObject().addComponent<eng::SliderJoint>();
    slider->setAutoConfigureConnectedAnchor(false);
    slider->setAnchor(p1);
    slider->setConnectedBody(second);
    slider->setConnectedAnchor(p2);
    // An automatic piston's bodies pass through each other.
    slider->setEnableCollision(!isAuto);
    slider->setLowerTranslation(0);
    slider->setUpperTranslation(length);
    slider->setUseLimits(true);
    slider->setMaxMotorForce(kMotorForce);
    slider->setMotorSpeed(0);
    slider->setUseMotor(isAuto);
    alignSlider(*slider);
    SliderJoint = slider;
    return true;
}

void Piston::Use() {
    eng::SliderJoint* slider = SliderJoint.get();
    if (!slider) return;
    if (IsAuto) {
        slider->setUseMotor(!slider->useMotor());
        return;
    }
    slider->setUseMotor(true);
    float speed = slider->motorSpeed() == 0 ? kSpeed : slider->motorSpeed();
    slider->setMotorSpeed(-speed);
}

void Piston::onUpdate() {
    eng::SliderJoint* slider = SliderJoint.get();
    if (!IsAuto || !slider || !slider->useMotor()) return;
    float speed = slider->motorSpeed() == 0 ? kSpeed : slider->motorSpeed();
    float at = slider->jointTranslation();
    if (at >= slider->upperTranslation() - kLimitSlop)
        speed = -kSpeed;
    else if (at <= slider->lowerTranslation() + kLimitSlop)
        speed = kSpeed;
    slider->setMotorSpeed(speed);
}

void Piston::destroyJoints() {
    if (eng::SliderJoint* slider = SliderJoint.get()) scene().destroy(slider);
}

}  // namespace Quillmoor
