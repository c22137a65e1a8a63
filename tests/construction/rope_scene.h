#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/services/spawning.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"
#include "tests/tools/main_scene.h"

namespace construction_test {

// The main scene with crates and platforms spawned into its room, as the
// catalogue places them, for ropes, springs and pistons. The view shows x from -8 to 8 and y from
// -0.9 to 8.1.
class RopeScene : public tools_test::MainScene {
  protected:
    // The session's own settings would bring a stickman to the room's
    // middle; these tests want the room to themselves.
    void SetUp() override {
        MainScene::SetUp();
        qm::prepareSession({.headless = true, .dataDir = dir.file("data")});
        Quillmoor::Settings::CreateStickmanOnStart = 0;
        qm::loadMainScene();
        frames(2);
    }

    eng::GameObject& spawn(const std::string& path, eng::Vec2 at) {
        return *Quillmoor::SpawnWithStamp(path, at);
    }
    eng::RigidBody& crate(eng::Vec2 at) {
        return *spawn("Environment/Box", at).getComponent<eng::RigidBody>();
    }
    eng::RigidBody& platform(eng::Vec2 at) {
        return *spawn("Environment/Platform", at).getComponent<eng::RigidBody>();
    }
    static eng::Collider& colliderOf(eng::RigidBody& body) {
        return *body.attachedColliders().front();
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    // A body whose pose went bad poisons every later step.
    static bool finitePose(const eng::RigidBody& body) {
        eng::Vec2 p = body.position();
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(body.rotation());
    }
};

}  // namespace construction_test
