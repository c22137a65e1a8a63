// A pile of stickmen in the room, measured through the whole game loop (every
// component, pose following, contacts and their sounds; no drawing) after 3 s
// to settle. Rows: spawned at once in a column of rows of ten across the
// room, falling onto each other. Spot: as a user makes one by tapping on one
// spot again and again in the catalogue's many mode, one every few frames,
// each made inside the pile so far. In the same run each stickman's bodies and
// hinges are copied into bare Box2D worlds the frame after it was made and
// pile up there too: once with Box2D's continuous collision (its default) and
// once without. Reports each per physics step.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/session.h"
#include "bench/bare_box2d.h"
#include "bench/main_scene.h"
#include "bench/measure.h"
#include "core/services/spawning.h"
#include "core/settings/settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/util/random.h"

namespace {

using namespace eng;

constexpr float kStep = 0.02f;  // one physics step a frame
constexpr int kSettleFrames = 150;
constexpr int kMeasuredFrames = 50;
enum Layout { kRows = 0, kSpot = 1 };
constexpr int kPerRow = 10;
constexpr float kColumnSpacing = 3.6f, kRowSpacing = 2.5f;
constexpr int kFramesPerTap = 5;
const Vec2 kSpotAt{0, 2};

struct Piles {
    std::unique_ptr<bench::BareCopy> continuous, discrete;
};

void stepAll(Piles& piles, int frames) {
    for (int i = 0; i < frames; ++i) {
        SceneManager::instance().frame(kStep);
        piles.continuous->world().Step(kStep, 8, 3);
        piles.discrete->world().Step(kStep, 8, 3);
    }
}

// The frame after a stickman is made, which makes its hinges: copy it.
void copyNew(Piles& piles) {
    SceneManager::instance().frame(kStep);
    piles.continuous->addNew();
    piles.discrete->addNew();
    piles.continuous->world().Step(kStep, 8, 3);
    piles.discrete->world().Step(kStep, 8, 3);
}

// The main scene with the pile made and settled, in the game and bare.
Piles makePile(int count, Layout layout) {
    bench::startMainScene("qm_pile_bench");
    SceneManager::instance().frame(kStep);
    Scene& scene = SceneManager::instance().scene();
    Piles piles{std::make_unique<bench::BareCopy>(scene), std::make_unique<bench::BareCopy>(scene)};
    piles.discrete->world().SetContinuousPhysics(false);
    if (layout == kRows) {
        for (int i = 0; i < count; ++i) {
            float x = (i % kPerRow - (kPerRow - 1) / 2.0f) * kColumnSpacing;
            Quillmoor::SpawnWithStamp("Stickman", {x, 0.3f + (i / kPerRow) * kRowSpacing});
        }
        copyNew(piles);
    } else {
        for (int i = 0; i < count; ++i) {
            Quillmoor::SpawnWithStamp("Stickman", kSpotAt);
            copyNew(piles);
            stepAll(piles, kFramesPerTap - 1);
        }
    }
    stepAll(piles, kSettleFrames);
    return piles;
}

void BM_PileGameVersusBox2D(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    auto layout = static_cast<Layout>(state.range(1));
    double game = 0, continuous = 0, discrete = 0;
    long frames = 0;
    int awakeGame = 0, awakeBox2D = 0, touchingGame = 0, touchingBox2D = 0;
    float topGame = 0, topBox2D = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Piles piles = makePile(count, layout);
        state.ResumeTiming();
        // Alternate in blocks so all three see the same machine conditions.
        for (int done = 0; done < kMeasuredFrames; done += 10) {
            // Under callgrind --instr-atstart=no only the game's frames are counted.
            QM_COUNT_FROM_HERE;
            game += bench::secondsOf([&] {
                for (int i = 0; i < 10; ++i) SceneManager::instance().frame(kStep);
            });
            QM_COUNT_UNTIL_HERE;
            continuous += bench::secondsOf([&] {
                for (int i = 0; i < 10; ++i) piles.continuous->world().Step(kStep, 8, 3);
            });
            discrete += bench::secondsOf([&] {
                for (int i = 0; i < 10; ++i) piles.discrete->world().Step(kStep, 8, 3);
            });
        }
        frames += kMeasuredFrames;
        state.PauseTiming();
        b2World& engine = PhysicsWorld::of(SceneManager::instance().scene()).impl().world;
        awakeGame = bench::awakeDynamicBodies(engine);
        awakeBox2D = bench::awakeDynamicBodies(piles.continuous->world());
        touchingGame = bench::touchingContacts(engine);
        touchingBox2D = bench::touchingContacts(piles.continuous->world());
        topGame = bench::highestBody(engine);
        topBox2D = bench::highestBody(piles.continuous->world());
        piles = {};
        qm::endSession();
        state.ResumeTiming();
    }
    state.counters["game_ms_per_step"] = game / frames * 1e3;
    state.counters["box2d_ms_per_step"] = continuous / frames * 1e3;
    state.counters["box2d_discrete_ms_per_step"] = discrete / frames * 1e3;
    state.counters["game_over_box2d"] = game / continuous;
    state.counters["awake_game"] = awakeGame;
    state.counters["awake_box2d"] = awakeBox2D;
    state.counters["touching_game"] = touchingGame;
    state.counters["touching_box2d"] = touchingBox2D;
    state.counters["top_game"] = topGame;
    state.counters["top_box2d"] = topBox2D;
}
BENCHMARK(BM_PileGameVersusBox2D)
    ->ArgNames({"stickmen", "spot"})
    ->Args({40, kRows})
    ->Args({100, kRows})
    ->Args({40, kSpot})
    ->Args({100, kSpot})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
