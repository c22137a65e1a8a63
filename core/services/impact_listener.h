#pragma once
#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace Quillmoor {

// Measures each impact on its object: where it hit and how hard. Derived
// listeners call the base contact handler first, then use the two values.
class ImpactListener : public eng::Component {
    QM_COMPONENT(ImpactListener)
  public:
    eng::Vec2 _closestPoint;  // world point of the last impact
    float _sqrMagnitude = 0;  // squared impact speed of the last impact

    void onContactBegin(const eng::Collision& collision) override;

    // Stores an impact measured elsewhere (and by the contact handler).
    void RecordImpact(eng::Vec2 closestPoint, float sqrMagnitude);
};

}  // namespace Quillmoor
