// 100 chains of 14 hinged links dropped on a floor, stepped through the engine
// (scene frame, components, contact events, break checks) and, in the same
// run, as a bare Box2D world with the same bodies. Reports both and their ratio.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/edge_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace {

using namespace eng;

constexpr int kChains = 100;
constexpr int kLinks = 14;
constexpr float kLinkLength = 0.4f;
constexpr float kLinkThickness = 0.1f;
constexpr float kStep = 0.02f;
constexpr int kStepsPerRun = 150;
constexpr float kFloorHalfWidth = 400;
constexpr float kTilt = 30;  // degrees: chains land one end first and whip

// Spread: side by side, each lands on the floor alone. Piled: a 10 x 10 grid,
// so they fall onto each other and most of the work is contacts.
enum Layout { kSpread = 0, kPiled = 1 };

Vec2 linkPosition(Layout layout, int chain, int link) {
    Vec2 start = layout == kSpread ? Vec2{-325 + chain * 6.5f, 1.5f + (chain % 3)}
                                   : Vec2{-32 + (chain % 10) * 6.5f, 1.5f + (chain / 10) * 3.0f};
    return start + rotate({link * kLinkLength, 0}, kTilt);
}

std::unique_ptr<Scene> engineWorld(Layout layout) {
    Time::reset();
    auto scene = std::make_unique<Scene>();
    GameObject* floor = scene->createObject("Floor");
    floor->addComponent<EdgeCollider>()->setPoints({{-kFloorHalfWidth, 0}, {kFloorHalfWidth, 0}});
    for (int c = 0; c < kChains; ++c) {
        GameObject* chain = scene->createObject("Chain");
        RigidBody* previous = nullptr;
        for (int l = 0; l < kLinks; ++l) {
            GameObject* link = scene->createObject("Link", &chain->transform());
            link->transform().setPosition(linkPosition(layout, c, l));
            link->transform().setRotation(kTilt);
            auto* body = link->addComponent<RigidBody>();
            link->addComponent<BoxCollider>()->setSize({kLinkLength, kLinkThickness});
            if (previous) {
                auto* hinge = link->addComponent<HingeJoint>();
                hinge->setAnchor({-kLinkLength / 2, 0});
                hinge->setConnectedBody(previous);
                hinge->setBreakForce(1e6f);  // finite: checked every step, never reached
            }
            previous = body;
        }
    }
    return scene;
}

// The same bodies as Box2D defines them for the engine: mass 1, the engine's
// default drag, a two-sided floor made of two one-sided chains.
std::unique_ptr<b2World> rawWorld(Layout layout) {
    auto world = std::make_unique<b2World>(b2Vec2(0, -10));
    b2BodyDef groundDef;
    b2Body* ground = world->CreateBody(&groundDef);
    b2Vec2 floor[2] = {{-kFloorHalfWidth, 0}, {kFloorHalfWidth, 0}};
    for (int pass = 0; pass < 2; ++pass) {
        b2ChainShape chain;
        b2Vec2 a = floor[pass], b = floor[1 - pass];
        b2Vec2 pts[2] = {a, b};
        chain.CreateChain(pts, 2, a + (a - b), b + (b - a));
        b2FixtureDef fd;
        fd.shape = &chain;
        fd.friction = 0.4f;
        ground->CreateFixture(&fd);
    }
    b2PolygonShape shape;
    shape.SetAsBox(kLinkLength / 2, kLinkThickness / 2);
    for (int c = 0; c < kChains; ++c) {
        b2Body* previous = nullptr;
        for (int l = 0; l < kLinks; ++l) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            Vec2 p = linkPosition(layout, c, l);
            def.position.Set(p.x, p.y);
            def.angle = kTilt * kDeg2Rad;
            def.angularDamping = 0.05f;
            b2Body* body = world->CreateBody(&def);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = 1;
            fd.friction = 0.4f;
            body->CreateFixture(&fd);
            b2MassData md;
            body->GetMassData(&md);
            float ratio = 1 / md.mass;
            md.I = (md.I - md.mass * b2Dot(md.center, md.center)) * ratio;
            md.mass = 1;
            body->SetMassData(&md);
            if (previous) {
                b2RevoluteJointDef jd;
                jd.bodyA = body;
                jd.bodyB = previous;
                jd.localAnchorA.Set(-kLinkLength / 2, 0);
                jd.localAnchorB.Set(kLinkLength / 2, 0);
                world->CreateJoint(&jd);
            }
            previous = body;
        }
    }
    return world;
}

template <class Fn>
double secondsOf(Fn&& fn) {
    auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ChainsEngineVersusBox2D(benchmark::State& state) {
    auto layout = static_cast<Layout>(state.range(0));
    double engineSeconds = 0, rawSeconds = 0;
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = engineWorld(layout);
        auto world = rawWorld(layout);
        state.ResumeTiming();
        // Alternate in blocks so both see the same machine conditions.
        for (int done = 0; done < kStepsPerRun; done += 10) {
            engineSeconds += secondsOf([&] {
                for (int i = 0; i < 10; ++i) scene->frame(kStep);
            });
            rawSeconds += secondsOf([&] {
                for (int i = 0; i < 10; ++i) world->Step(kStep, 8, 3);
            });
        }
        steps += kStepsPerRun;
        state.PauseTiming();
        scene.reset();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["engine_us_per_step"] = engineSeconds / steps * 1e6;
    state.counters["box2d_us_per_step"] = rawSeconds / steps * 1e6;
    state.counters["engine_over_box2d"] = engineSeconds / rawSeconds;
}
BENCHMARK(BM_ChainsEngineVersusBox2D)
    ->ArgName("piled")
    ->Arg(kSpread)
    ->Arg(kPiled)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
