#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/game_statics.h"
#include "app/session.h"
#include "core/camera/camera.h"
#include "core/services/spawning.h"
#include "core/settings/settings.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/util/random.h"
#include "engine/window/input.h"
#include "ragdoll/body_part.h"
#include "ragdoll/hands/control_panel_view.h"
#include "ragdoll/stickman.h"
#include "tests/temp_data_directory.h"

namespace ragdoll_test {

// The whole game headless, as the runner plays it: the main scene with its
// room, pointer and camera, an empty room to spawn into, a fixed frame time.
class GameTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1 / 60.0f;

    // Tests run side by side in separate processes: one data folder each.
    explicit GameTest(const std::string& name = "qm_game_test")
        : data_(name + "_" + std::to_string(::getpid())) {
        qm::prepareSession({.headless = true, .dataDir = data_.path()});
        qm::resetGameStatics();
        eng::Time::reset();
        eng::Random::seed(1);
        qm::loadMainScene();
        Quillmoor::Settings::CreateStickmanOnStart = 0;
    }
    ~GameTest() override {
        qm::endSession();
        qm::resetGameStatics();
        eng::Time::reset();
    }

    eng::Scene& scene() { return eng::SceneManager::instance().scene(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::SceneManager::instance().frame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    eng::GameObject& spawn(const std::string& path, eng::Vec2 at) {
        return *Quillmoor::SpawnWithStamp(path, at);
    }
    Quillmoor::Stickman& spawnStickman(eng::Vec2 at = {0, 0.02f}) {
        return *spawn("Stickman", at).getComponent<Quillmoor::Stickman>();
    }
    static Quillmoor::BodyPart& part(Quillmoor::Stickman& s, const std::string& name) {
        for (const auto& p : s.AllBodyParts)
            if (p && p->gameObject().name == name) return *p;
        ADD_FAILURE() << "no body part " << name;
        return *s.AllBodyParts.front();
    }

    // The mouse, at world points, as a user moves and presses it.
    void pointerAt(eng::Vec2 world) {
        eng::Camera* view = Quillmoor::Camera::ViewCamera();
        ASSERT_TRUE(view);
        eng::InputState::instance().pushMouseMove(view->worldToScreenPoint({world, 0}).xy());
    }
    void pointerDown(eng::Vec2 world) {
        pointerAt(world);
        eng::InputState::instance().pushMouseButton(eng::MouseButton::Left, true);
    }
    void pointerUp() { eng::InputState::instance().pushMouseButton(eng::MouseButton::Left, false); }

  private:
    TempDataDirectory data_;
};

}  // namespace ragdoll_test
