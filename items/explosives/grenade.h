#pragma once
#include <optional>
#include <string>

#include "engine/scene/object.h"
#include "items/explosives/explosives.h"
#include "items/handheld/usable.h"

namespace eng {
class AudioClip;
class GameObject;
class HingeJoint;
}  // namespace eng

namespace Quillmoor {

// A hand grenade: safe while its pin ring is in; once the ring's joint is gone
// (pulled by Use, or torn off by force) the lever is let go and the fuse burns
// down to the blast.
class Grenade : public Explosives, public IUsable {
    QM_COMPONENT(Grenade)
  public:
    std::optional<std::string> _wireCode;
    eng::Ref<eng::HingeJoint> _handleJoint;
    eng::Ref<eng::HingeJoint> _ringJoint;
    eng::Ref<eng::GameObject> _insertedRing;
    eng::Ref<eng::GameObject> _pulledRing;
    const eng::AudioClip* _handleClickSound = nullptr;
    float Timer = 4;
    bool _isRingPulled = false;

    const std::optional<std::string>& WireCode() const override { return _wireCode; }
    void SetWireCode(std::optional<std::string> code) override { _wireCode = std::move(code); }
    // Pulls the pin; nothing once it is out.
    void Use() override;

    void onUpdate() override;

  private:
    void letGoOfTheLever();
};

}  // namespace Quillmoor
