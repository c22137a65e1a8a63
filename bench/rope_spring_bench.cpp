// 50 ropes and 20 springs between crates: ten columns of five crates, each
// crate hung by a rope from the one above (the top one from a fixed block),
// and springs across neighbouring columns. Stepped through the whole engine
// (scene frame, rope pictures, link lines, joint checks) and, in the same
// run, as a bare Box2D world with the same bodies and joints.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>

#include "bench/rope_spring_rig.h"
#include "engine/physics/edge_collider.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace {

using namespace eng;

constexpr float kStep = 0.02f;
constexpr int kStepsPerRun = 150;

std::unique_ptr<Scene> engineWorld(bool pictures) {
    Time::reset();
    auto scene = std::make_unique<Scene>();
    scene->createObject("Floor")->addComponent<EdgeCollider>()->setPoints({{-50, 0}, {50, 0}});
    rope_rig::buildEngine(*scene, {0, 0}, pictures);
    return scene;
}

std::unique_ptr<b2World> rawWorld() {
    auto world = std::make_unique<b2World>(b2Vec2(0, -10));
    b2BodyDef groundDef;
    b2Body* ground = world->CreateBody(&groundDef);
    b2EdgeShape floor;
    floor.SetTwoSided({-50, 0}, {50, 0});
    ground->CreateFixture(&floor, 0);
    rope_rig::buildRaw(*world, {0, 0});
    return world;
}

template <class Fn>
double secondsOf(Fn&& fn) {
    auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RopesAndSpringsEngineVersusBox2D(benchmark::State& state) {
    double engineSeconds = 0, rawSeconds = 0;
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = engineWorld(state.range(0) != 0);
        auto world = rawWorld();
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
BENCHMARK(BM_RopesAndSpringsEngineVersusBox2D)
    ->ArgName("pictures")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
