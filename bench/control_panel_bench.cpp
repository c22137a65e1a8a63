// A frame of the room with one stickman, with the control panel closed and
// open (the stickman selected: fifteen live pose previews, each a figure
// animated in real time and drawn by its own camera). Argument 0 runs the
// frame's logic only, 1 also draws every camera and waits for the GPU.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/session.h"
#include "control/control_panel.h"
#include "core/camera/camera.h"
#include "core/services/spawning.h"
#include "core/settings/settings.h"
#include "engine/render/camera.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/widget_automation.h"
#include "engine/window/input.h"
#include "ragdoll/body_part.h"
#include "ragdoll/stickman.h"

namespace {

constexpr float kFrame = 1.0f / 60;

void frames(int n) {
    for (int i = 0; i < n; ++i) eng::SceneManager::instance().frame(kFrame);
}

void tap(eng::Vec2 world) {
    eng::Vec2 screen =
        Quillmoor::Camera::ViewCamera()->worldToScreenPoint(eng::Vec3{world, 0}).xy();
    auto& input = eng::InputState::instance();
    input.pushMouseMove(screen);
    input.pushMouseButton(eng::MouseButton::Left, true);
    frames(1);
    input.pushMouseButton(eng::MouseButton::Left, false);
    frames(1);
}

void BM_RoomFrame(benchmark::State& state, bool panelOpen) {
    std::unique_ptr<eng::HeadlessRenderer> renderer;
    if (state.range(0) == 1) {
        renderer = eng::HeadlessRenderer::create();
        if (!renderer) {
            state.SkipWithError("no OpenGL context");
            return;
        }
    }
    qm::prepareSession(
        {.headless = true, .dataDir = std::filesystem::temp_directory_path() / "qm-control-bench"});
    qm::loadMainScene();
    Quillmoor::Settings::CreateStickmanOnStart = 0;
    frames(2);
    auto* stickman =
        Quillmoor::SpawnWithStamp("Stickman", {0, 0.02f})->getComponent<Quillmoor::Stickman>();
    frames(90);
    if (panelOpen) {
        eng::ui::clickWidget(eng::SceneManager::instance().scene(), "ToolBar/ControlPanel");
        frames(1);
        for (const auto& part : stickman->AllBodyParts)
            if (part->gameObject().name == "Chest") tap(part->transform().position().xy());
        if (Quillmoor::ControlPanel::StickmanUnderControl.get() != stickman) {
            state.SkipWithError("the stickman was not selected");
            qm::endSession();
            return;
        }
    }
    frames(30);
    for (auto _ : state) {
        frames(1);
        if (renderer) {
            renderer->system().renderFrame();
            renderer->system().finish();
        }
    }
    state.counters["cameras"] = static_cast<double>(eng::Camera::allCameras().size());
    qm::endSession();
}

void BM_RoomFrameWithThePanelClosed(benchmark::State& state) {
    BM_RoomFrame(state, false);
}
void BM_RoomFrameWithThePanelOpen(benchmark::State& state) {
    BM_RoomFrame(state, true);
}
BENCHMARK(BM_RoomFrameWithThePanelClosed)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoomFrameWithThePanelOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
