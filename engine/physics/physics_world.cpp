#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/physics/box2d/world_impl.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_limits.h"
#include "engine/scene/scene.h"

namespace eng {

namespace {
std::vector<PhysicsWorld*>& worlds() {
    static std::vector<PhysicsWorld*> list;
    return list;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : SceneSystem(FramePhase::Physics), impl_(std::make_unique<detail::WorldImpl>(*this, scene)) {}

PhysicsWorld::~PhysicsWorld() {
    std::erase(worlds(), this);
}

PhysicsWorld& PhysicsWorld::of(Scene& scene) {
    for (PhysicsWorld* w : worlds())
        if (&w->impl_->scene == &scene) return *w;
    std::unique_ptr<PhysicsWorld> owned(new PhysicsWorld(scene));
    PhysicsWorld& w = *owned;
    worlds().push_back(&w);
    scene.adoptSystem(std::move(owned));
    return w;
}

PhysicsWorld* PhysicsWorld::current() {
    Scene* s = Scene::current();
    return s ? &of(*s) : nullptr;
}

Scene& PhysicsWorld::scene() const {
    return impl_->scene;
}

void PhysicsWorld::setGravity(Vec2 gravity) {
    std::optional<Vec2> g = PhysicsLimits::amount(gravity);
    if (!g) return;
    impl_->world.SetGravity(b2Vec2(g->x, g->y));
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

Vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

int PhysicsWorld::positionIterations() const {
    return impl_->positionIterations;
}

void PhysicsWorld::setSolverIterations(int velocityIterations, int positionIterations) {
    impl_->velocityIterations = std::max(velocityIterations, 1);
    impl_->positionIterations = std::max(positionIterations, 1);
}

void PhysicsWorld::physicsStep(float dt) {
    impl_->step(dt);
}

void PhysicsWorld::settle() {
    impl_->writePendingPoses();
}

void PhysicsWorld::afterPhysicsSteps(float alpha) {
    impl_->interpolate(alpha);
}

void PhysicsWorld::objectReparented(GameObject& object) {
    impl_->subtreeChanged(object);
}

// --- collision rules -------------------------------------------------------------

namespace {
bool validLayer(int layer) {
    return layer >= 0 && layer < 32;
}
}  // namespace

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (!validLayer(a) || !validLayer(b)) return;
    auto& m = impl_->layerMasks;
    if (ignore) {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    impl_->refilterAll();
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
    return validLayer(a) && validLayer(b) && !impl_->layersCollide(a, b);
}

void PhysicsWorld::ignoreCollision(Ref<Collider> a, Ref<Collider> b, bool ignore) {
    if (a && b && a != b) impl_->setPairIgnored(*a, *b, ignore);
}

bool PhysicsWorld::getIgnoreCollision(Ref<Collider> a, Ref<Collider> b) const {
    return a && b && impl_->pairIgnored(*a, *b);
}

}  // namespace eng
