#include "core/services/impact_listener.h"

#include "engine/scene/fields.h"

namespace Quillmoor {

void ImpactListener::onContactBegin(const eng::Collision& collision) {
    // TODO(lead): measure from eng::Collision once the physics layer lands:
    // the closest point is this object's collider point nearest the mean of
    // the contact points; the squared magnitude is the larger of the squared
    // speeds of this body and the other body (0 for the other without a body).
    (void)collision;
}

void ImpactListener::RecordImpact(eng::Vec2 closestPoint, float sqrMagnitude) {
    _closestPoint = closestPoint;
    _sqrMagnitude = sqrMagnitude;
}

QM_COMPONENT_TYPE(ImpactListener, 0,
                  f("_closestPoint",
                    &ImpactListener::_closestPoint)("_sqrMagnitude",
                                                    &ImpactListener::_sqrMagnitude));

}  // namespace Quillmoor
