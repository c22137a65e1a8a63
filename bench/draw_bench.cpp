// Drawing 500 stickmen through the offscreen OpenGL context with the main
// scene's default view: what the renderer does on the main thread (culling,
// sorting, batching, vertices, GL calls), timed as that thread's CPU time;
// the GPU's own work (llvmpipe's threads) is waited for outside the timing.
// Crowd: standing side by side along a floor made long enough, a game frame
// between draws so their transforms move as in play; few are in view. In
// view: all of them spawned over the view and held there with time stopped.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "app/session.h"
#include "bench/main_scene.h"
#include "bench/measure.h"
#include "core/services/spawning.h"
#include "core/settings/settings.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/frame_builder.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/render_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/util/random.h"

namespace {

using namespace eng;

constexpr int kStickmen = 500;
constexpr float kStep = 0.02f;
enum Layout { kCrowd = 0, kInView = 1 };

HeadlessRenderer* renderer() {
    static std::unique_ptr<HeadlessRenderer> r = HeadlessRenderer::create();
    return r.get();
}

void spawnCrowd() {
    constexpr float spacing = 0.8f;
    float length = kStickmen * spacing + 4;
    Scene& scene = SceneManager::instance().scene();
    scene.find("/Room/Floor")->getComponent<BoxCollider>()->setSize({length, 2});
    scene.find("/Room/Left Wall")->transform().setPosition(Vec2{-(length / 2 - 1), 0});
    scene.find("/Room/Right Wall")->transform().setPosition(Vec2{length / 2 - 1, 0});
    for (int i = 0; i < kStickmen; ++i)
        Quillmoor::SpawnWithStamp("Stickman", {(i - (kStickmen - 1) / 2.0f) * spacing, 0.02f});
    for (int i = 0; i < 150; ++i) SceneManager::instance().frame(kStep);
}

// 25 columns by 20 rows over the default view (16 by 9 units about (0, 3.6)).
void spawnInView() {
    for (int i = 0; i < kStickmen; ++i)
        Quillmoor::SpawnWithStamp("Stickman", {-7.2f + (i % 25) * 0.6f, -0.5f + (i / 25) * 0.4f});
    Time::setTimeScale(0);
    SceneManager::instance().frame(kStep);
}

void BM_Draw500Stickmen(benchmark::State& state) {
    HeadlessRenderer* r = renderer();
    if (!r) return state.SkipWithError("no OpenGL context");
    bench::startMainScene("qm_draw_bench");
    auto layout = static_cast<Layout>(state.range(0));
    if (layout == kCrowd)
        spawnCrowd();
    else
        spawnInView();
    for (auto _ : state) {
        state.PauseTiming();
        SceneManager::instance().frame(kStep);
        state.ResumeTiming();
        QM_COUNT_FROM_HERE;
        r->system().renderFrame();
        QM_COUNT_UNTIL_HERE;
        state.PauseTiming();
        r->system().finish();
        state.ResumeTiming();
    }
    const RenderStats& stats = r->system().stats();
    state.counters["renderers"] = stats.renderers;
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["vertices"] = stats.vertices;
    Time::setTimeScale(1);
    qm::endSession();
}
// The renderer's own share of it: culling, sorting and the vertices of the
// main camera, with no GL call.
void BM_DrawList500Stickmen(benchmark::State& state) {
    HeadlessRenderer* r = renderer();
    if (!r) return state.SkipWithError("no OpenGL context");
    bench::startMainScene("qm_draw_bench");
    if (state.range(0) == kCrowd)
        spawnCrowd();
    else
        spawnInView();
    Camera* main = nullptr;
    for (Camera* c : Camera::allCameras())
        if (c->gameObject().tag == "MainCamera") main = c;
    DrawList list;
    std::vector<DrawItem> scratch;
    for (auto _ : state) {
        state.PauseTiming();
        SceneManager::instance().frame(kStep);
        state.ResumeTiming();
        QM_COUNT_FROM_HERE;
        buildDrawList(*main, list, scratch);
        QM_COUNT_UNTIL_HERE;
    }
    state.counters["renderers"] = static_cast<double>(scratch.size());
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    Time::setTimeScale(1);
    qm::endSession();
}
BENCHMARK(BM_DrawList500Stickmen)
    ->ArgName("in_view")
    ->Arg(kCrowd)
    ->Arg(kInView)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

BENCHMARK(BM_Draw500Stickmen)
    ->ArgName("in_view")
    ->Arg(kCrowd)
    ->Arg(kInView)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
