#include "app/window_app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/failure_line.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/screen_drawing.h"
#include "engine/util/log.h"
#include "engine/window/window.h"

namespace qm {
namespace {

using Clock = std::chrono::steady_clock;

// A long stall (a breakpoint, a dragged window) must not become one huge step.
constexpr float kMaxFrameSeconds = 0.1f;

void waitForFrameRate(Clock::time_point frameStart) {
    const int fps = eng::Platform::targetFrameRate();
    if (fps <= 0) return;
    std::this_thread::sleep_until(frameStart + std::chrono::microseconds(1'000'000 / fps));
}

}  // namespace

int runWindowApp(const SessionOptions& options) {
    try {
        Session session(options);
        eng::Window window;
        eng::ui::ScreenDrawing screen;
        loadMainScene();
        if (options.room) openRoom(*options.room);
        screen.joinFrame(eng::SceneManager::instance().scene());
        Clock::time_point last = Clock::now();
        while (window.pollEvents()) {
            const Clock::time_point start = Clock::now();
            const float dt = std::clamp(std::chrono::duration<float>(start - last).count(), 0.0f,
                                        kMaxFrameSeconds);
            last = start;
            eng::SceneManager::instance().frame(dt);
            window.present();
            waitForFrameRate(start);
        }
    } catch (const std::exception& e) {
        return reportFailure("quillmoor", e.what());
    }
    return 0;
}

}  // namespace qm
