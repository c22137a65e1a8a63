#pragma once
#include <optional>
#include <string>

#include "construction/springs/body_link.h"
#include "items/handheld/usable.h"

namespace eng {
class SliderJoint;
}

namespace Quillmoor {

// A motorised slider between two bodies. Each use of a manual piston drives
// it the other way; an automatic one runs back and forth between its limits
// while its motor is on, and a use switches the motor on or off.
class Piston : public BodyLink, public IUsable {
    QM_COMPONENT(Piston)
  public:
    eng::Ref<eng::SliderJoint> SliderJoint;
    bool IsAuto = false;
    eng::Color AutoPistonColor{1, 0.47f, 0.75f, 1};
    static constexpr eng::Color kManualPistonColor{0.55f, 0.6f, 0.93f, 1};
    // The motor's speed in units per second.
    static constexpr float kSpeed = 1;
    // Strong enough to lift anything in the room, yet finite: a motor held
    // against an obstacle stores up to a step of its force, which it must
    // shed before it can turn back, so an endless one would never turn.
    static constexpr float kMotorForce = 10000;

    bool Build(eng::RigidBody* rb1, eng::Vec2 p1, eng::RigidBody* rb2, eng::Vec2 p2, bool isAuto);

    const std::optional<std::string>& WireCode() const override { return _wireCode; }
    void SetWireCode(std::optional<std::string> code) override { _wireCode = std::move(code); }
    void Use() override;

    void onUpdate() override;

  protected:
    const char* containerName() const override { return "Piston LineRenderer"; }
    void destroyJoints() override;

    // None until an activator wires it or a blueprint restores it.
    std::optional<std::string> _wireCode;
};

}  // namespace Quillmoor
