#include "core/shell/look_along_velocity.h"

#include <cmath>

#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"
#include "engine/scene/transform.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(LookAlongVelocity, eng::ExecutionOrder::Default,
                  f("minVelocity", &LookAlongVelocity::minVelocity);
                  f("rigidbody", &LookAlongVelocity::rigidbody));

float LookAlongVelocity::AngleFromUp(eng::Vec2 velocity) {
    const eng::Vec2 up{0, 1};
    float degrees = std::atan2(eng::cross(up, velocity), eng::dot(up, velocity)) * eng::kRad2Deg;
    // Straight down is a half turn either way; one answer, +180.
    return degrees <= -180 ? 180 : degrees;
}

void LookAlongVelocity::onCreated() {
    if (!rigidbody) rigidbody = getComponent<eng::RigidBody>();
}

void LookAlongVelocity::onUpdate() {
    eng::RigidBody* body = rigidbody.get();
    if (!body) return;
    eng::Vec2 v = body->velocity();
    if (v.magnitude() < minVelocity || v == eng::Vec2{}) return;
    transform().setRotation(AngleFromUp(v));
}

}  // namespace Quillmoor
