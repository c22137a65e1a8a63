// Offscreen frame time and draw calls of the renderer: thousands of sprites
// over three sorting layers, and a particle cloud.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/frame_builder.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace {

using namespace eng;

HeadlessRenderer* renderer() {
    static std::unique_ptr<HeadlessRenderer> r = HeadlessRenderer::create();
    return r.get();
}

Camera* addCamera(Scene& scene) {
    GameObject* o = scene.createObject("Main Camera");
    o->tag = "MainCamera";
    auto* c = o->addComponent<Camera>();
    c->orthographicSize = 13.5f;
    return c;
}

void addSprites(Scene& scene, int count) {
    const char* layers[] = {"Behind Stickman", "Default", "In Front of Stickman"};
    const char* sprites[] = {"Circle", "Square"};
    for (int i = 0; i < count; ++i) {
        GameObject* o = scene.createObject("Sprite");
        o->transform().setPosition(Vec2{float(i % 100) * 0.46f - 23, float(i / 100) * 0.5f - 12});
        o->transform().setLocalRotation(float(i * 7 % 360));
        o->transform().setLocalScale({0.4f, 0.4f, 1});
        auto* r = o->addComponent<SpriteRenderer>();
        r->setSpritePath(sprites[i % 2]);
        r->setSortingLayerName(layers[i % 3]);
        r->setSortingOrder(i % 50);
        r->color = {0.5f + (i % 5) * 0.1f, 0.6f, 0.8f, 1};
    }
}

void reportStats(benchmark::State& state, const RenderStats& stats) {
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["renderers"] = stats.renderers;
    state.counters["vertices"] = stats.vertices;
}

// Sorting and batching only: what the CPU does before anything reaches GL.
void BM_BuildDrawList_5000Sprites(benchmark::State& state) {
    Scene scene;
    Camera* camera = addCamera(scene);
    addSprites(scene, 5000);
    DrawList list;
    std::vector<DrawItem> scratch;
    for (auto _ : state) {
        buildDrawList(*camera, list, scratch);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["batches"] = static_cast<double>(list.batches.size());
}
BENCHMARK(BM_BuildDrawList_5000Sprites)->Unit(benchmark::kMillisecond);

void BM_OffscreenFrame_5000Sprites(benchmark::State& state) {
    HeadlessRenderer* r = renderer();
    if (!r) return state.SkipWithError("no OpenGL context");
    Scene scene;
    addCamera(scene);
    addSprites(scene, 5000);
    for (auto _ : state) {
        r->system().renderFrame();
        r->system().finish();
    }
    reportStats(state, r->system().stats());
}
BENCHMARK(BM_OffscreenFrame_5000Sprites)->Unit(benchmark::kMillisecond);

// A frame of a running scene: the particles move, then everything is drawn.
void BM_OffscreenFrame_2000Particles(benchmark::State& state) {
    HeadlessRenderer* r = renderer();
    if (!r) return state.SkipWithError("no OpenGL context");
    Time::reset();
    Scene scene;
    addCamera(scene);
    GameObject* o = scene.createObject("Sparks");
    auto* ps = o->addComponent<ParticleSystem>();
    ps->maxParticles = 2000;
    ps->rateOverTime = 400;
    ps->startLifetime = {1000, 1000};
    ps->startSpeed = {0.5f, 3};
    ps->startSize = {0.1f, 0.3f};
    ps->shape = ParticleShape::Point;
    ps->gravityModifier = 0.01f;
    ps->colorOverLifetime = {{1, 0.9f, 0.5f, 1}, {1, 0.3f, 0.1f, 0.5f}};
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->emit(2000);
    for (auto _ : state) {
        scene.frame(1.0f / 60);
        r->system().renderFrame();
        r->system().finish();
    }
    state.counters["particles"] = ps->particleCount();
    reportStats(state, r->system().stats());
}
BENCHMARK(BM_OffscreenFrame_2000Particles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
