#include "core/shell/scale_by_velocity.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

QM_ENUM_NAMES(Quillmoor::ScaleByVelocity::Axis, "X", "Y");

namespace Quillmoor {

QM_COMPONENT_TYPE(ScaleByVelocity, eng::ExecutionOrder::Default, f("bias", &ScaleByVelocity::bias);
                  f("strength", &ScaleByVelocity::strength);
                  f("restorationSpeed", &ScaleByVelocity::restorationSpeed);
                  f("restorationVelocity", &ScaleByVelocity::restorationVelocity);
                  f("axis", &ScaleByVelocity::axis); f("rigidbody", &ScaleByVelocity::rigidbody);
                  f("startScale", &ScaleByVelocity::startScale));

namespace {
constexpr float kAtRest = 1e-6f;
}

eng::Vec3 smoothDamp(eng::Vec3 current, eng::Vec3 target, eng::Vec3& velocity, float smoothTime,
                     float deltaTime) {
    if (!(deltaTime > 0)) return current;
    smoothTime = std::max(smoothTime, 1e-4f);
    float omega = 2 / smoothTime;
    float x = omega * deltaTime;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    eng::Vec3 change = current - target;
    eng::Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    return target + (change + temp) * decay;
}

eng::Vec3 ScaleByVelocity::ScaleAtSpeed(float speed) const {
    float along = speed * strength + bias;
    // No stretch can make the object vanish or flip through zero.
    if (std::abs(along) < kAtRest) along = along < 0 ? -kAtRest : kAtRest;
    float across = startScale.magnitude() / along;
    return axis == Axis::Y ? eng::Vec3{across, along, 1} : eng::Vec3{along, across, 1};
}

void ScaleByVelocity::onCreated() {
    if (!rigidbody) rigidbody = getComponent<eng::RigidBody>();
}

void ScaleByVelocity::onFirstFrame() {
    startScale = transform().localScale().xy();
}

void ScaleByVelocity::onUpdate() {
    eng::RigidBody* body = rigidbody.get();
    if (!body) return;
    float speed = body->velocity().magnitude();
    if (speed > kAtRest) {
        transform().setLocalScale(ScaleAtSpeed(speed));
        return;
    }
    float dt = eng::Time::deltaTime();
    eng::Vec3 rest{startScale.x, startScale.y, 0};
    transform().setLocalScale(
        smoothDamp(transform().localScale(), rest, restorationVelocity, restorationSpeed * dt, dt));
}

}  // namespace Quillmoor
