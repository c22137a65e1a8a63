#pragma once
#include <optional>
#include <string>

#include "engine/scene/object.h"
#include "items/explosives/explosives.h"
#include "items/handheld/usable.h"

namespace eng {
class AudioClip;
class SliderJoint;
}  // namespace eng

namespace Quillmoor {

// A land mine: a load that pushes its plate down arms it, and it goes off
// when the plate springs back up past its rest once the load is gone.
class Mine : public Explosives, public IUsable {
    QM_COMPONENT(Mine)
  public:
    std::optional<std::string> _wireCode;
    eng::Ref<eng::SliderJoint> _sliderJoint;
    const eng::AudioClip* _pressClickSound = nullptr;
    bool _isPressed = false;

    const std::optional<std::string>& WireCode() const override { return _wireCode; }
    void SetWireCode(std::optional<std::string> code) override { _wireCode = std::move(code); }
    void Use() override { Explode(); }

    void onUpdate() override;
};

}  // namespace Quillmoor
