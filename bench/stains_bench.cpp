// A room with 20 stickmen, drawn offscreen every frame with the scene running,
// with and without 2000 masked blood stains on their bodies and the floor:
// what the stains add to a frame, and that they add no draw calls to speak of.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/project/project_setup.h"
#include "core/settings/settings.h"
#include "effects/stains/splatter.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/frame_builder.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/time/time.h"
#include "engine/util/random.h"
#include "ragdoll/stickman.h"

namespace {

using namespace eng;

constexpr int kStickmen = 20;
constexpr int kStains = 2000;
constexpr float kFrame = 1.0f / 60;

HeadlessRenderer* renderer() {
    static std::unique_ptr<HeadlessRenderer> r = HeadlessRenderer::create();
    return r.get();
}

std::unique_ptr<Scene> room() {
    Quillmoor::applyProjectSetup();
    Quillmoor::Settings::RestoreAllDefaults();
    Quillmoor::Settings::MaxTotalSplats = kStains;
    Quillmoor::Settings::RemoveStainsAutomatically = 0;  // all of them stay for the whole run
    Quillmoor::Splatter::SplatsRenderers().clear();
    Time::reset();
    Random::seed(9);
    auto scene = std::make_unique<Scene>();
    GameObject* c = scene->createObject("Main Camera");
    c->tag = "MainCamera";
    c->transform().setPosition(Vec2{0, 4});
    c->addComponent<Camera>()->orthographicSize = 8;
    GameObject* floor = scene->createObject("Floor");
    floor->addComponent<SpriteRenderer>()->setSpritePath("Environment/Floor");
    auto* ground = floor->addComponent<BoxCollider>();
    ground->setSize({44, 2});
    ground->setOffset({0, -1});
    floor->addComponent<Quillmoor::Splatter>();
    for (int i = 0; i < kStickmen; ++i)
        Templates::instantiate(*scene, "Stickman", {(i - kStickmen / 2) * 1.3f, 0.3f});
    for (int i = 0; i < 120; ++i) scene->frame(kFrame);
    return scene;
}

// Stains spread over every body part and the floor, as much blood would leave them.
int stain(Scene& scene) {
    std::vector<Quillmoor::Splatter*> targets;
    for (GameObject* root : scene.roots())
        for (auto* s : root->getComponentsInChildren<Quillmoor::Splatter>()) targets.push_back(s);
    const TemplateRef stains[] = {{"Effects/Stain1"}, {"Effects/Stain2"}, {"Effects/Stain3"}};
    int made = 0;
    for (int attempt = 0; made < kStains && attempt < kStains * 20; ++attempt) {
        Quillmoor::Splatter* s = targets[attempt % targets.size()];
        const Rect b =
            s->_spriteRenderer ? s->_spriteRenderer->bounds() : Rect{-20, -0.2f, 40, 0.2f};
        const Vec2 at{Random::range(b.x, b.x + b.width), Random::range(b.y, b.y + b.height)};
        if (s->gameObject().name == "Floor" && (at.x < -14 || at.x > 14)) continue;
        if (s->AddSplat(stains[attempt % 3], {at, 0}, false)) ++made;
    }
    return made;
}

// What a frame does: the scene's updates and physics, the drawing, or both.
enum Part { kWholeFrame, kUpdatesOnly, kDrawingOnly, kDrawListOnly };

enum Stains { kNone, kMasked, kUnmasked };

void frames(benchmark::State& state, Stains stains) {
    HeadlessRenderer* r = renderer();
    if (!r) return state.SkipWithError("no OpenGL context");
    const auto part = static_cast<Part>(state.range(0));
    std::unique_ptr<Scene> scene = room();
    const int made = stains == kNone ? 0 : stain(*scene);
    // The same sprites drawn plain, to compare the masking with.
    if (stains == kUnmasked)
        for (const auto& r : Quillmoor::Splatter::SplatsRenderers())
            if (r) r->setSharedMaterial(Material::defaultMaterial());
    DrawList list;
    std::vector<DrawItem> scratch;
    for (auto _ : state) {
        if (part == kDrawListOnly) {
            buildDrawList(*Camera::allCameras().front(), list, scratch);
            benchmark::DoNotOptimize(list.vertices.data());
            continue;
        }
        if (part != kDrawingOnly) scene->frame(kFrame);
        if (part != kUpdatesOnly) {
            r->system().renderFrame();
            r->system().finish();
        }
    }
    r->system().renderFrame();
    const RenderStats& stats = r->system().stats();
    state.counters["stains"] = made;
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["renderers"] = stats.renderers;
    scene->clear();
}

void BM_Room_20Stickmen_NoStains(benchmark::State& state) {
    frames(state, kNone);
}
void BM_Room_20Stickmen_2000MaskedStains(benchmark::State& state) {
    frames(state, kMasked);
}
void BM_Room_20Stickmen_2000UnmaskedStains(benchmark::State& state) {
    frames(state, kUnmasked);
}
// Argument: 0 the whole frame, 1 the updates only, 2 the drawing only, 3 the
// sorting and batching that the drawing starts with.
BENCHMARK(BM_Room_20Stickmen_NoStains)->Unit(benchmark::kMillisecond)->MinTime(1)->DenseRange(0, 3);
BENCHMARK(BM_Room_20Stickmen_2000MaskedStains)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->DenseRange(0, 3);
BENCHMARK(BM_Room_20Stickmen_2000UnmaskedStains)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->DenseRange(0, 3);

}  // namespace

BENCHMARK_MAIN();
