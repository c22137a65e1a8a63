// Start-up to the first drawn frame: the renderer's context, the session, the
// main scene (with the catalogue's previews drawn from their templates) and
// one frame drawn with the interface over it. Loaded sprites, templates,
// materials and previews are forgotten before each run, as at a cold start.
// Also the previews alone, to see their share.
//
// The whole program from its start to its exit, for comparison:
//   time build/app/quillmoor --headless --scenario bench/first_frame.json --screenshot /tmp/f.png
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/session.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/material.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_manager.h"
#include "engine/templates/templates.h"
#include "engine/ui/ui_capture.h"
#include "tools/spawning/preview_studio.h"

namespace {

void forgetLoadedContent() {
    eng::Sprites::clearCache();
    eng::Templates::clearCache();
    eng::Materials::clearCache();
    Quillmoor::PreviewStudio::ForgetPictures();
}

std::filesystem::path dataDir() {
    return std::filesystem::temp_directory_path() / "qm-startup-bench";
}

void BM_StartUpToFirstDrawnFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        forgetLoadedContent();
        state.ResumeTiming();
        auto renderer = eng::HeadlessRenderer::create();
        if (!renderer) {
            state.SkipWithError("no OpenGL context");
            return;
        }
        qm::prepareSession({.headless = true, .dataDir = dataDir()});
        qm::loadMainScene();
        eng::SceneManager::instance().frame(1.0f / 60);
        auto picture = renderer->captureScreen();
        eng::ui::drawInterfaceOver(*picture);
        benchmark::DoNotOptimize(picture->rawData().data());
        state.PauseTiming();
        qm::endSession();
        renderer.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// Argument 1 keeps the sprites loaded, as the room and the first stickman
// have them loaded anyway when the catalogue is filled.
void BM_CataloguePreviews(benchmark::State& state) {
    auto renderer = eng::HeadlessRenderer::create();
    if (!renderer) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    qm::prepareSession({.headless = true, .dataDir = dataDir()});
    qm::loadMainScene();
    for (auto _ : state) {
        state.PauseTiming();
        if (state.range(0) == 0) forgetLoadedContent();
        Quillmoor::PreviewStudio::ForgetPictures();
        state.ResumeTiming();
        Quillmoor::PreviewStudio studio(eng::SceneManager::instance().scene(), 160);
        for (const char* t :
             {"Stickman", "Environment/Box", "Environment/Ball", "Environment/Platform"})
            benchmark::DoNotOptimize(studio.picture(t));
    }
    qm::endSession();
}
BENCHMARK(BM_CataloguePreviews)->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
