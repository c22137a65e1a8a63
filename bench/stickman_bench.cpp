// 100 stickmen from the real template on a wide floor, run through the whole
// game loop (scene frame, body parts, stickmen, physics with its contact and
// break checks) and, in the same run, as a bare Box2D world cloned from the
// engine's: the same bodies, shapes, masses, joints and sleep states. Resting:
// the stickmen have collapsed and lie still; falling: measured from the drop.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <map>
#include <memory>

#include "core/project/project_setup.h"
#include "core/settings/settings.h"
#include "engine/physics/box2d/world_impl.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/time/time.h"
#include "engine/util/random.h"
#include "ragdoll/stickman.h"

namespace {

using namespace eng;

constexpr int kStickmen = 100;
constexpr float kStep = 0.02f;
constexpr int kFramesPerRun = 100;
constexpr float kSpacing = 7;
enum Phase { kResting = 0, kFalling = 1 };

std::unique_ptr<Scene> engineWorld(Phase phase) {
    Quillmoor::applyProjectSetup();
    Quillmoor::Settings::RestoreAllDefaults();
    Time::reset();
    Random::seed(5);
    auto scene = std::make_unique<Scene>();
    GameObject* floor = scene->createObject("Floor");
    floor->transform().setPosition(Vec2{0, -1});
    floor->addComponent<BoxCollider>()->setSize({kStickmen * kSpacing + 20, 2});
    for (int i = 0; i < kStickmen; ++i)
        Templates::instantiate(*scene, "Stickman", {(i - kStickmen / 2) * kSpacing, 0.3f});
    // Falling: past the first frame, which builds the joints. Resting: collapsed
    // and still, long enough for every body to fall asleep.
    for (int i = 0; i < (phase == kResting ? 400 : 1); ++i) scene->frame(kStep);
    return scene;
}

b2Body* cloneBody(b2World& into, const b2Body& from, int group) {
    b2BodyDef def;
    def.type = from.GetType();
    def.position = from.GetPosition();
    def.angle = from.GetAngle();
    def.linearVelocity = from.GetLinearVelocity();
    def.angularVelocity = from.GetAngularVelocity();
    def.linearDamping = from.GetLinearDamping();
    def.angularDamping = from.GetAngularDamping();
    def.gravityScale = from.GetGravityScale();
    def.awake = from.IsAwake();
    def.bullet = from.IsBullet();
    b2Body* body = into.CreateBody(&def);
    for (const b2Fixture* f = from.GetFixtureList(); f; f = f->GetNext()) {
        b2FixtureDef fd;
        fd.shape = f->GetShape();
        fd.density = f->GetDensity();
        fd.friction = f->GetFriction();
        fd.restitution = f->GetRestitution();
        fd.isSensor = f->IsSensor();
        // One stickman's parts never meet, as the engine's exemptions have it.
        fd.filter.groupIndex = static_cast<int16>(-group);
        body->CreateFixture(&fd);
    }
    b2MassData mass;
    from.GetMassData(&mass);
    body->SetMassData(&mass);
    body->SetAwake(from.IsAwake());
    return body;
}

// The engine's bodies and hinges as a world of their own.
std::unique_ptr<b2World> rawWorld(Scene& scene) {
    b2World& engine = PhysicsWorld::of(scene).impl().world;
    auto world = std::make_unique<b2World>(engine.GetGravity());
    std::map<const b2Body*, b2Body*> clones;
    std::map<const Quillmoor::Stickman*, int> groups;
    for (b2Body* b = engine.GetBodyList(); b; b = b->GetNext()) {
        auto* owner = reinterpret_cast<RigidBody*>(b->GetUserData().pointer);
        auto* stickman =
            owner ? owner->gameObject().getComponentInParent<Quillmoor::Stickman>() : nullptr;
        int group = 0;
        if (stickman) group = groups.emplace(stickman, 1 + groups.size()).first->second;
        clones[b] = cloneBody(*world, *b, group);
    }
    for (b2Joint* j = engine.GetJointList(); j; j = j->GetNext()) {
        if (j->GetType() != e_revoluteJoint) continue;
        auto* r = static_cast<b2RevoluteJoint*>(j);
        b2RevoluteJointDef d;
        d.bodyA = clones[r->GetBodyA()];
        d.bodyB = clones[r->GetBodyB()];
        d.localAnchorA = r->GetLocalAnchorA();
        d.localAnchorB = r->GetLocalAnchorB();
        d.referenceAngle = r->GetReferenceAngle();
        d.enableLimit = r->IsLimitEnabled();
        d.lowerAngle = r->GetLowerLimit();
        d.upperAngle = r->GetUpperLimit();
        d.collideConnected = r->GetCollideConnected();
        world->CreateJoint(&d);
    }
    return world;
}

template <class Fn>
double secondsOf(Fn&& fn) {
    auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StickmenEngineVersusBox2D(benchmark::State& state) {
    auto phase = static_cast<Phase>(state.range(0));
    double engineSeconds = 0, rawSeconds = 0;
    long frames = 0;
    int awake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = engineWorld(phase);
        auto world = rawWorld(*scene);
        awake = 0;
        for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext())
            awake += b->IsAwake() && b->GetType() == b2_dynamicBody;
        state.ResumeTiming();
        // Alternate in blocks so both see the same machine conditions.
        for (int done = 0; done < kFramesPerRun; done += 10) {
            engineSeconds += secondsOf([&] {
                for (int i = 0; i < 10; ++i) scene->frame(kStep);
            });
            rawSeconds += secondsOf([&] {
                for (int i = 0; i < 10; ++i) world->Step(kStep, 8, 3);
            });
        }
        frames += kFramesPerRun;
        state.PauseTiming();
        world.reset();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["engine_us_per_frame"] = engineSeconds / frames * 1e6;
    state.counters["box2d_us_per_step"] = rawSeconds / frames * 1e6;
    state.counters["engine_over_box2d"] = engineSeconds / rawSeconds;
    state.counters["awake_bodies"] = awake;
}
BENCHMARK(BM_StickmenEngineVersusBox2D)
    ->ArgName("falling")
    ->Arg(kResting)
    ->Arg(kFalling)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
