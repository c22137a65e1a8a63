#pragma once
#include <cmath>
#include <string>

#include "construction/planks/plank.h"
#include "core/services/spawning.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/rigid_body.h"
#include "tests/tools/main_scene.h"

namespace construction_test {

using eng::Vec2;

// The main scene with two crates standing on the floor 3 apart, and elements
// built straight from their templates as blueprints place them.
class ConstructionScene : public tools_test::MainScene {
  protected:
    static constexpr Vec2 kLeftCrate{-1.5f, 0.5f}, kRightCrate{1.5f, 0.5f};

    // The room as the main scene makes it, without its first stickman.
    void startEmpty() {
        qm::prepareSession({.headless = true, .dataDir = dir.file("data")});
        qm::loadMainScene();
        Quillmoor::Settings::CreateStickmanOnStart = 0;
        frames(2);
    }
    void startWithCrates() {
        startEmpty();
        left = Quillmoor::SpawnWithStamp("Environment/Box", kLeftCrate);
        right = Quillmoor::SpawnWithStamp("Environment/Box", kRightCrate);
        frames(30);
    }
    eng::GameObject* build(const std::string& kind, Vec2 from, Vec2 to) {
        eng::GameObject* element = Quillmoor::SpawnWithStamp(kind, from);
        Vec2 along = to - from;
        element->transform().setRotation(std::atan2(along.y, along.x) * eng::kRad2Deg);
        element->getComponent<Quillmoor::Plank>()->Build(from, to);
        return element;
    }
    static std::vector<eng::FixedJoint*> welds(eng::GameObject* element) {
        return element->getComponents<eng::FixedJoint>();
    }
    static eng::RigidBody& body(eng::GameObject* o) { return *o->getComponent<eng::RigidBody>(); }
    static bool finitePose(eng::GameObject* o) {
        eng::Vec3 p = o->transform().position();
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(o->transform().rotation());
    }

    eng::GameObject* left = nullptr;
    eng::GameObject* right = nullptr;
};

}  // namespace construction_test
