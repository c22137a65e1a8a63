#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/game_statics.h"
#include "core/project/project_setup.h"
#include "core/settings/settings.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/target_joint.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/time/time.h"
#include "engine/util/random.h"
#include "ragdoll/body_part.h"
#include "ragdoll/grabber_view.h"
#include "ragdoll/stickman.h"

namespace ragdoll_test {

// The stickman template standing on a floor at y = 0, run with a fixed frame
// of one physics step.
class StickmanTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.02f;

    StickmanTest() {
        Quillmoor::applyProjectSetup();
        qm::resetGameStatics();
        eng::Time::reset();
        eng::Random::seed(3);
        eng::GameObject* floor = scene.createObject("Floor");
        floor->transform().setPosition(eng::Vec2{0, -1});
        floor->addComponent<eng::BoxCollider>()->setSize({40, 2});
    }
    ~StickmanTest() override {
        scene.clear();
        qm::resetGameStatics();
    }

    Quillmoor::Stickman& spawn(eng::Vec2 at = {0, 0.02f}) {
        eng::GameObject* root = eng::Templates::instantiate(scene, "Stickman", at);
        stickmanObject = root;
        return *root->getComponent<Quillmoor::Stickman>();
    }
    Quillmoor::Stickman& stickman() { return *stickmanObject->getComponent<Quillmoor::Stickman>(); }

    // A body part by name, wherever it hangs now (torn-off parts are roots).
    Quillmoor::BodyPart& part(const std::string& name) {
        for (const auto& p : stickman().AllBodyParts)
            if (p && p->gameObject().name == name) return *p;
        ADD_FAILURE() << "no body part " << name;
        return *stickman().AllBodyParts.front();
    }
    static eng::HingeJoint& joint(Quillmoor::BodyPart& p) { return *p._hingeJoint; }
    static eng::RigidBody& body(Quillmoor::BodyPart& p) { return *p.RigidBody; }
    static bool connected(Quillmoor::Stickman& s, Quillmoor::BodyPart& p) {
        for (const auto& c : s.ConnectedBodyParts)
            if (c.get() == &p) return true;
        return false;
    }

    // Pulls a part toward a world point as hard as the pointer grabber does.
    eng::TargetJoint& pull(Quillmoor::BodyPart& p, eng::Vec2 toward, float maxForce = 1e6f) {
        auto* j = p.gameObject().addComponent<eng::TargetJoint>();
        j->setMaxForce(maxForce);
        j->setFrequency(10);
        j->setDampingRatio(1);
        j->setTarget(toward);
        return *j;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kFrame))); }

    eng::Scene scene;
    eng::Ref<eng::GameObject> stickmanObject;
};

}  // namespace ragdoll_test
