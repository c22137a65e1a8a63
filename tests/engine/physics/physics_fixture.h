/*
 * Gives physics tests a scene of their own, ways to step it, and makers for floors and boxes. The
 * clock is reset before the test's body runs, and objects made here belong to the scene, so tests
 * hold plain pointers that last until the object is destroyed.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/edge_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace physics_test {

// A fresh scene stepped with a fixed frame time: one physics step per frame.
class PhysicsTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.02f;

    PhysicsTest() { eng::Time::reset(); }

    void runFrames(int frames, float frameSeconds = kFrame) {
        for (int i = 0; i < frames; ++i) scene.frame(frameSeconds);
    }
    // Rounds because the division may come out just under a whole number: 1.5 seconds must give 75
    // frames, where plain truncation could give 74.
    void runSeconds(float seconds) { runFrames(static_cast<int>(std::lround(seconds / kFrame))); }

    // A static wall along y, solid from both sides.
    eng::GameObject* floorAt(float y, float halfWidth = 20) {
        eng::GameObject* f = scene.createObject("Floor");
        f->transform().setPosition(eng::Vec2{0, y});
        f->addComponent<eng::EdgeCollider>()->setPoints({{-halfWidth, 0}, {halfWidth, 0}});
        return f;
    }

    eng::GameObject* box(const char* name, eng::Vec2 at, eng::Vec2 size = {1, 1},
                         eng::BodyType type = eng::BodyType::Dynamic,
                         eng::Transform* parent = nullptr) {
        eng::GameObject* b = scene.createObject(name, parent);
        b->transform().setPosition(at);
        auto* rb = b->addComponent<eng::RigidBody>();
        rb->setBodyType(type);
        b->addComponent<eng::BoxCollider>()->setSize(size);
        return b;
    }

    // The object must have a RigidBody, as those from box() do; floorAt() adds only a collider.
    static eng::RigidBody& body(eng::GameObject* o) { return *o->getComponent<eng::RigidBody>(); }
    static eng::Collider& collider(eng::GameObject* o) { return *o->getComponent<eng::Collider>(); }

    eng::Scene scene;
};

}  // namespace physics_test
