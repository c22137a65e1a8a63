#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "items/handheld/handheld.h"
#include "items/handheld/usable.h"
#include "ragdoll/hands/hand.h"

namespace eng {
class SliderJoint;
}

namespace Quillmoor {

// A hand-held push button that uses every item wired to it. Touching an item
// with its tip wires it: the item takes over the activator's code, and so
// leaves the activator it had.
class Activator : public Handheld, public IUsable {
    QM_COMPONENT(Activator)
  public:
    std::optional<std::string> _wireCode;
    bool SingleWire = false;
    // The wired items, as the components that are usable.
    std::vector<eng::Ref<eng::Component>> Usables;
    eng::Ref<eng::SliderJoint> _sliderJoint;
    eng::Ref<eng::SpriteRenderer> _light;
    const eng::AudioClip* _wiredBeepSound = nullptr;
    bool _toggleMode = false;
    bool _pressed = false;
    eng::Color _colorFix;
    eng::Color _lightInitialColor;
    float _lerp = 1;

    const std::optional<std::string>& WireCode() const override { return _wireCode; }
    void SetWireCode(std::optional<std::string> code) override { _wireCode = std::move(code); }
    // Uses every wired item in order; a gone one is dropped with a warning.
    void Use() override;

    void UpdateWiredList();
    void Wire(IUsable& item);
    // Every activator in the scene rebuilds its list.
    static void UpdateAllWiredLists();
    // The decimal text of r1 * r2 + r3 for three random values in [0, 1].
    static std::string MakeWireCode();

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onFirstFrame() override;
    void onUpdate() override;
    void onPhysicsStep() override;
    void onTriggerEnter(eng::Collider& other) override;

  private:
    // Physics steps in a row the button has been at full travel: a jolt (a
    // landing, a knock) slams it there for a step or two, a press holds it.
    int _stepsAtFullTravel = 0;
    void fadeLight();
    void readButton();
};

}  // namespace Quillmoor
