#include "items/activator/car_key.h"

#include "engine/physics/collider.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(CarKey, 0,
                  f.base<Handheld>()("_vehicle", &CarKey::_vehicle)("_isIn", &CarKey::_isIn));

void CarKey::onTriggerEnter(eng::Collider& other) {
    for (eng::Transform* t = &other.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (dynamic_cast<IDriverSeat*>(c.get())) {
                _vehicle = c.get();
                return;
            }
}

void CarKey::Use() {
    auto* seat = dynamic_cast<IDriverSeat*>(_vehicle.get());
    Stickman* holder = Hand ? Hand->Stickman.get() : nullptr;
    if (!seat || !holder) return;
    _isIn = !_isIn;
    if (_isIn)
        seat->GetIn(*holder);
    else
        seat->GetOut();
}

}  // namespace Quillmoor
