#include "engine/physics/physics.h"

#include "engine/physics/physics_world.h"

namespace eng {

void Physics::setGravity(Vec2 g) {
    if (auto* w = PhysicsWorld::current()) w->setGravity(g);
}
Vec2 Physics::gravity() {
    auto* w = PhysicsWorld::current();
    return w ? w->gravity() : Vec2{0, -10};
}
void Physics::setQueriesHitTriggers(bool hit) {
    if (auto* w = PhysicsWorld::current()) w->queriesHitTriggers = hit;
}
bool Physics::queriesHitTriggers() {
    auto* w = PhysicsWorld::current();
    return w && w->queriesHitTriggers;
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (auto* w = PhysicsWorld::current()) w->ignoreLayerCollision(a, b, ignore);
}
bool Physics::getIgnoreLayerCollision(int a, int b) {
    auto* w = PhysicsWorld::current();
    return w && w->getIgnoreLayerCollision(a, b);
}
void Physics::ignoreCollision(Ref<Collider> a, Ref<Collider> b, bool ignore) {
    if (auto* w = PhysicsWorld::current()) w->ignoreCollision(a, b, ignore);
}
bool Physics::getIgnoreCollision(Ref<Collider> a, Ref<Collider> b) {
    auto* w = PhysicsWorld::current();
    return w && w->getIgnoreCollision(a, b);
}

RaycastHit Physics::raycast(Vec2 origin, Vec2 direction, float distance, unsigned mask) {
    auto* w = PhysicsWorld::current();
    return w ? w->raycast(origin, direction, distance, mask) : RaycastHit{};
}
std::vector<RaycastHit> Physics::raycastAll(Vec2 origin, Vec2 direction, float distance,
                                            unsigned mask) {
    auto* w = PhysicsWorld::current();
    return w ? w->raycastAll(origin, direction, distance, mask) : std::vector<RaycastHit>{};
}
Collider* Physics::overlapPoint(Vec2 point, unsigned mask) {
    auto* w = PhysicsWorld::current();
    return w ? w->overlapPoint(point, mask) : nullptr;
}
std::vector<Collider*> Physics::overlapPointAll(Vec2 point, unsigned mask) {
    auto* w = PhysicsWorld::current();
    return w ? w->overlapPointAll(point, mask) : std::vector<Collider*>{};
}
std::vector<Collider*> Physics::overlapCircleAll(Vec2 center, float radius, unsigned mask) {
    auto* w = PhysicsWorld::current();
    return w ? w->overlapCircleAll(center, radius, mask) : std::vector<Collider*>{};
}
std::vector<Collider*> Physics::overlapBoxAll(Vec2 center, Vec2 size, float angle, unsigned mask) {
    auto* w = PhysicsWorld::current();
    return w ? w->overlapBoxAll(center, size, angle, mask) : std::vector<Collider*>{};
}
std::vector<Collider*> Physics::overlapCollider(Ref<Collider> collider, unsigned mask) {
    auto* w = PhysicsWorld::current();
    return w ? w->overlapCollider(collider, mask) : std::vector<Collider*>{};
}
Vec2 Physics::closestPoint(Vec2 point, Ref<Collider> collider) {
    auto* w = PhysicsWorld::current();
    return w ? w->closestPoint(point, collider) : point;
}
ColliderDistance Physics::distance(Ref<Collider> a, Ref<Collider> b) {
    auto* w = PhysicsWorld::current();
    return w ? w->distance(a, b) : ColliderDistance{};
}

}  // namespace eng
