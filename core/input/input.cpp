#include "core/input/input.h"

#include <algorithm>

#include "core/camera/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_limits.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_handler.h"

namespace Quillmoor {
namespace {
bool overUI(int pointerId) {
    if (Input::IsPointerOverUI) return Input::IsPointerOverUI(pointerId);
    eng::ui::EventSystem* events = eng::ui::EventSystem::current();
    return events && events->isPointerOverUI(pointerId);
}
}  // namespace

void Input::ResetStatics() {
    Down = Hold = Up = IsInputOverUI = false;
    IsPointerOverUI = nullptr;
    lastScreenPosition_ = {};
}

// Every tool and the camera build on these two, so a pointer reported at no
// real point (a scripted one, a broken driver) never spreads through them.
eng::Vec2 Input::ScreenPosition() {
    const eng::InputState& in = eng::InputState::instance();
    eng::Vec2 p = in.touchPlatform() ? GetFirstAvailableTouch().position : in.mousePosition();
    if (std::isfinite(p.x) && std::isfinite(p.y))
        lastScreenPosition_ = {std::clamp(p.x, -kMaxScreenCoordinate, kMaxScreenCoordinate),
                               std::clamp(p.y, -kMaxScreenCoordinate, kMaxScreenCoordinate)};
    return lastScreenPosition_;
}

eng::Vec3 Input::WorldPosition() {
    eng::Camera* view = Camera::ViewCamera();
    if (!view) return {};
    eng::Vec3 world = view->screenToWorldPoint(eng::Vec3{ScreenPosition(), 0});
    if (auto held = eng::PhysicsLimits::point(world.xy())) lastWorldPosition_ = *held;
    return {lastWorldPosition_, std::isfinite(world.z) ? world.z : 0};
}

eng::Touch Input::GetFirstAvailableTouch() {
    const auto& touches = eng::InputState::instance().touches();
    return touches.empty() ? eng::Touch{} : touches.front();
}

// Without touches the flags keep last frame's values, so Up stays true after
// a release until the next touch; consumers pair it with their own state.
void Input::refreshTouch(const eng::InputState& in) {
    IsInputOverUI = std::any_of(in.touches().begin(), in.touches().end(),
                                [](const eng::Touch& t) { return overUI(t.fingerId); });
    if (in.touches().empty()) return;
    eng::TouchPhase phase = GetFirstAvailableTouch().phase;
    Down = phase == eng::TouchPhase::Began;
    Hold = phase == eng::TouchPhase::Stationary || phase == eng::TouchPhase::Moved;
    Up = phase == eng::TouchPhase::Ended || phase == eng::TouchPhase::Canceled;
}

void Input::refreshMouse(const eng::InputState& in) {
    IsInputOverUI = overUI(eng::ui::PointerEvent::kMouse);
    Down = in.mouseButtonDown(eng::MouseButton::Left);
    Hold = in.mouseButton(eng::MouseButton::Left);
    Up = in.mouseButtonUp(eng::MouseButton::Left);
}

void Input::onUpdate() {
    const eng::InputState& in = eng::InputState::instance();
    if (in.touchPlatform())
        refreshTouch(in);
    else
        refreshMouse(in);
}

eng::Collider* Input::GetClosestCollider(eng::Vec2 point, float radius) {
    if (IsInputOverUI) return nullptr;
    // The point query uses the default layers: everything but "Ignore Raycast".
    unsigned defaultLayers = eng::Layers::kAll & ~eng::Layers::mask({"Ignore Raycast"});
    if (eng::Collider* hit = eng::Physics::overlapPoint(point, defaultLayers);
        hit && hit->attachedRigidBody())
        return hit;
    std::vector<eng::Collider*> found;
    int water = eng::Layers::index("Water Collide");
    for (eng::Collider* c : eng::Physics::overlapCircleAll(point, radius)) {
        if (!c || c->isTrigger()) continue;
        eng::RigidBody* body = c->attachedRigidBody();
        if (!body || body->bodyType() == eng::BodyType::Kinematic) continue;
        if (c->gameObject().layer == water) continue;
        found.push_back(c);
    }
    if (found.empty()) return nullptr;
    std::stable_sort(found.begin(), found.end(), [point](eng::Collider* a, eng::Collider* b) {
        return (a->closestPoint(point) - point).sqrMagnitude() <
               (b->closestPoint(point) - point).sqrMagnitude();
    });
    return found.front();
}

QM_COMPONENT_TYPE(Input, eng::ExecutionOrder::PointerState, );

}  // namespace Quillmoor
