#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/game_statics.h"
#include "app/session.h"
#include "core/camera/camera.h"
#include "core/input/input.h"
#include "core/settings/settings.h"
#include "engine/platform/localization.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/widget_automation.h"
#include "engine/ui/widget_path.h"
#include "engine/window/input.h"
#include "tests/support/run_binary.h"
#include "tools/spawning/grabber.h"
#include "tools/spawning/spawn_panel.h"
#include "tools/toolbar/main_panel.h"

namespace tools_test {

// The real main scene, headless, over a fresh data folder, run a frame at a
// time with the mouse (or fingers) pushed through the engine's input.
class MainScene : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        resetProcessState();
        Quillmoor::Settings::CreateStickmanOnStart = 0;
    }
    void TearDown() override {
        qm::endSession();
        resetProcessState();
    }

    // Starts the scene; settings given before this are the run's.
    void start() {
        qm::prepareSession({.headless = true, .dataDir = dir.file("data")});
        qm::loadMainScene();
        frames(2);
    }
    static void resetProcessState() {
        eng::Time::reset();
        eng::InputState::instance().reset();
        qm::resetGameStatics();
        eng::Localization::setCurrentLanguage("English");
    }

    eng::Scene& scene() { return eng::SceneManager::instance().scene(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::SceneManager::instance().frame(kFrame);
    }
    void click(const std::string& widget) { eng::ui::clickWidget(scene(), widget); }
    eng::GameObject* widget(const std::string& path) { return eng::ui::findWidget(scene(), path); }
    eng::GameObject* find(const std::string& path) { return scene().find(path); }

    static eng::Vec2 screenOf(eng::Vec2 world) {
        return Quillmoor::Camera::ViewCamera()->worldToScreenPoint(eng::Vec3{world, 0}).xy();
    }
    // The mouse goes down at a world point, then a frame runs.
    void press(eng::Vec2 world) {
        input().pushMouseMove(screenOf(world));
        input().pushMouseButton(eng::MouseButton::Left, true);
        frames(1);
    }
    void moveTo(eng::Vec2 world) {
        input().pushMouseMove(screenOf(world));
        frames(1);
    }
    void release() {
        input().pushMouseButton(eng::MouseButton::Left, false);
        frames(1);
    }
    void tap(eng::Vec2 world) {
        press(world);
        release();
    }
    static eng::InputState& input() { return eng::InputState::instance(); }

    test::TempDir dir;
};

}  // namespace tools_test
