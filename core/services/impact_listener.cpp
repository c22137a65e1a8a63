#include "core/services/impact_listener.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"

namespace Quillmoor {

void ImpactListener::onContactBegin(const eng::Collision& collision) {
    eng::Vec2 mean;
    auto points = collision.contacts();
    for (const auto& p : points) mean += p.point;
    if (!points.empty()) mean = mean / static_cast<float>(points.size());
    eng::Vec2 closest = collision.collider ? collision.collider->closestPoint(mean) : mean;
    // Speeds as they met: read after the step, the bodies have already stopped.
    float own = collision.rigidBody ? collision.velocity.sqrMagnitude() : 0;
    float other = collision.otherRigidBody ? collision.otherVelocity.sqrMagnitude() : 0;
    RecordImpact(closest, std::max(own, other));
}

void ImpactListener::RecordImpact(eng::Vec2 closestPoint, float sqrMagnitude) {
    _closestPoint = closestPoint;
    _sqrMagnitude = sqrMagnitude;
}

QM_COMPONENT_TYPE(ImpactListener, eng::ExecutionOrder::Default,
                  f("_closestPoint",
                    &ImpactListener::_closestPoint)("_sqrMagnitude",
                                                    &ImpactListener::_sqrMagnitude));

}  // namespace Quillmoor
