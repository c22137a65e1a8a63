#pragma once
#include "items/handheld/handheld.h"
#include "ragdoll/hands/hand.h"

namespace Quillmoor {

// What a car key needs of a vehicle: its driver's seat. Vehicles implement it.
class IDriverSeat {
  public:
    virtual ~IDriverSeat() = default;
    virtual void GetIn(Stickman& driver) = 0;
    virtual void GetOut() = 0;
};

// A hand-held key: touching a vehicle selects it, and using it seats its
// holder in that vehicle as the driver, or lets it out again.
class CarKey : public Handheld {
    QM_COMPONENT(CarKey)
  public:
    // The seat of the vehicle last touched, as the component that offers it.
    eng::Ref<eng::Component> _vehicle;
    bool _isIn = false;

    // Nothing without a vehicle or a holder.
    void Use() override;
    void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace Quillmoor
