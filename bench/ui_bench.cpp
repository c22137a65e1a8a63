// Cost of laying out the options screen (the largest interface so far), of
// finding what is under the pointer, and of a whole frame of a window showing
// it: the pointer routed over it, then the world and the interface drawn.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/ui/event_system.h"
#include "engine/ui/screen.h"
#include "engine/ui/screen_drawing.h"
#include "engine/ui/ui_frame.h"
#include "engine/window/input.h"
#include "engine/window/offscreen_context.h"

namespace {

struct OptionsScreen {
    eng::Scene scene;
    OptionsScreen() {
        eng::ui::Screen::setSize({1920, 1080});
        auto node = eng::Templates::expand(nlohmann::json::parse(R"({"name": "Canvas",
            "components": [{"type": "Canvas"}], "children": [{"base": "UI/OptionsPanel"}]})"),
                                           "bench");
        scene.activateTree(*eng::Templates::build(scene, node, "bench"));
    }
};

void LayOutOptionsScreen(benchmark::State& state) {
    OptionsScreen screen;
    std::size_t elements = 0;
    for (auto _ : state) {
        eng::ui::UiFrame frame = eng::ui::UiFrame::build();
        elements = frame.elements().size();
        benchmark::DoNotOptimize(frame);
    }
    state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(LayOutOptionsScreen);

void HitTestOptionsScreen(benchmark::State& state) {
    OptionsScreen screen;
    eng::ui::UiFrame frame = eng::ui::UiFrame::build();
    float x = 0;
    for (auto _ : state) {
        x = x > 1900 ? 0 : x + 37;
        benchmark::DoNotOptimize(frame.hit({x, 540}));
    }
}
BENCHMARK(HitTestOptionsScreen);

void OptionsScreenWindowFrame(benchmark::State& state) {
    std::string why;
    auto context = eng::OffscreenContext::create(&why);
    if (!context) {
        state.SkipWithError(("no OpenGL: " + why).c_str());
        return;
    }
    eng::InputState::instance().reset();
    {
        OptionsScreen screen;
        screen.scene.createObject("EventSystem")->addComponent<eng::ui::EventSystem>();
        // Into the context's own framebuffer, as a window draws.
        eng::ui::ScreenDrawing drawing;
        drawing.joinFrame(screen.scene);
        std::uint64_t layoutsBefore = eng::ui::UiFrame::buildCount();
        float x = 0;
        for (auto _ : state) {
            x = x > 1900 ? 0 : x + 37;
            eng::InputState::instance().pushMouseMove({x, 540});
            screen.scene.frame(1.0f / 60);
        }
        drawing.renderer().finish();
        state.counters["layouts per frame"] =
            benchmark::Counter(static_cast<double>(eng::ui::UiFrame::buildCount() - layoutsBefore),
                               benchmark::Counter::kAvgIterations);
    }
    eng::InputState::instance().reset();
}
BENCHMARK(OptionsScreenWindowFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
