#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "construction/planks/plank.h"
#include "core/settings/settings.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "items/explosives/explosion.h"
#include "items/explosives/explosives.h"
#include "tests/ragdoll/game_fixture.h"

namespace explosives_test {

// The whole game headless with the room's floor at y = 0.
class ExplosivesTest : public ragdoll_test::GameTest {
  protected:
    ExplosivesTest() : GameTest("qm_explosives_test") {}

    std::vector<eng::GameObject*> explosions() {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* o : scene().roots())
            if (o->getComponent<Quillmoor::Explosion>() && !o->destroyRequested()) out.push_back(o);
        return out;
    }
    static int tornOff(const Quillmoor::Stickman& s) {
        int n = 0;
        for (const auto& p : s.AllBodyParts) n += p && p->IsTornOff;
        return n;
    }
    static bool knockedOut(const Quillmoor::Stickman& s) {
        for (const auto& p : s.ConnectedBodyParts)
            if (p && p->CopyPoseReferenceRotation) return false;
        return !s.ConnectedBodyParts.empty();
    }
    // A plank, beam or glass pane built from one point to another.
    eng::GameObject& build(const std::string& kind, eng::Vec2 from, eng::Vec2 to) {
        eng::GameObject& element = spawn(kind, from);
        eng::Vec2 along = to - from;
        element.transform().setRotation(std::atan2(along.y, along.x) * eng::kRad2Deg);
        element.getComponent<Quillmoor::Plank>()->Build(from, to);
        return element;
    }
    // A board of the given size, tagged as a plank.
    eng::GameObject& plankWall(eng::Vec2 at, eng::Vec2 size, bool dynamic) {
        eng::GameObject* wall = scene().createObject("Wall");
        wall->tag = "Plank";
        wall->transform().setPosition(at);
        auto* body = wall->addComponent<eng::RigidBody>();
        body->setBodyType(dynamic ? eng::BodyType::Dynamic : eng::BodyType::Static);
        if (dynamic) body->setMass(30);
        wall->addComponent<eng::BoxCollider>()->setSize(size);
        return *wall;
    }
};

}  // namespace explosives_test
