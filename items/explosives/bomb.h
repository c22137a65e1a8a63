#pragma once
#include <optional>
#include <string>

#include "items/explosives/explosives.h"
#include "items/handheld/usable.h"

namespace Quillmoor {

// An explosive that goes off when used.
class Bomb : public Explosives, public IUsable {
    QM_COMPONENT(Bomb)
  public:
    std::optional<std::string> _wireCode;

    const std::optional<std::string>& WireCode() const override { return _wireCode; }
    void SetWireCode(std::optional<std::string> code) override { _wireCode = std::move(code); }
    void Use() override { Explode(); }
};

}  // namespace Quillmoor
