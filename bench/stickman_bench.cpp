// 100 stickmen from the real template on a wide floor, run through the whole
// game loop (scene frame, body parts, stickmen, physics with its contact and
// break checks) and, in the same run, as a bare Box2D world cloned from the
// engine's: the same bodies, shapes, masses, joints and sleep states. Resting:
// the stickmen have collapsed and lie still; falling: measured from the drop.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bare_box2d.h"
#include "bench/measure.h"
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

void BM_StickmenEngineVersusBox2D(benchmark::State& state) {
    auto phase = static_cast<Phase>(state.range(0));
    double engineSeconds = 0, rawSeconds = 0;
    long frames = 0;
    int awake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = engineWorld(phase);
        auto copy = std::make_unique<bench::BareCopy>(*scene);
        b2World* world = &copy->world();
        awake = bench::awakeDynamicBodies(*world);
        state.ResumeTiming();
        // Alternate in blocks so both see the same machine conditions.
        for (int done = 0; done < kFramesPerRun; done += 10) {
            QM_COUNT_FROM_HERE;
            engineSeconds += bench::secondsOf([&] {
                for (int i = 0; i < 10; ++i) scene->frame(kStep);
            });
            QM_COUNT_UNTIL_HERE;
            rawSeconds += bench::secondsOf([&] {
                for (int i = 0; i < 10; ++i) world->Step(kStep, 8, 3);
            });
        }
        frames += kFramesPerRun;
        state.PauseTiming();
        copy.reset();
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
