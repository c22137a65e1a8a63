// Cost of laying out the options screen (the largest interface so far) and
// of finding what is under the pointer, which the event system and the
// drawing layer each do once a frame.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/ui/ui_frame.h"

namespace {

struct OptionsScreen {
    eng::Scene scene;
    OptionsScreen() {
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

}  // namespace

BENCHMARK_MAIN();
