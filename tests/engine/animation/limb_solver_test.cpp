#include <gtest/gtest.h>

#include "engine/animation/ik/ik_manager.h"
#include "engine/scene/scene.h"

namespace {

using eng::Vec2;

// A leg hanging from a hip at the origin: thigh and shin of 1 each.
struct LimbSolverTest : ::testing::Test {
    LimbSolverTest() {
        hip->transform().setRotation(-90);
        knee->transform().setLocalPosition({1, 0});
        ankle->transform().setLocalPosition({1, 0});
        solver->effector = ankle;
        manager->solvers = {solver};
    }
    Vec2 at(eng::GameObject* o) { return o->transform().position().xy(); }
    void reach(Vec2 target) {
        goal->transform().setPosition(target);
        manager->updateManager();
    }
    eng::Scene scene;
    eng::GameObject* root = scene.createObject("Root");
    eng::GameObject* hip = scene.createObject("Hip", &root->transform());
    eng::GameObject* knee = scene.createObject("Knee", &hip->transform());
    eng::GameObject* ankle = scene.createObject("Ankle", &knee->transform());
    eng::GameObject* goal = scene.createObject("Goal", &root->transform());
    eng::LimbSolver2D* solver = goal->addComponent<eng::LimbSolver2D>();
    eng::IKManager2D* manager = root->addComponent<eng::IKManager2D>();
};

TEST_F(LimbSolverTest, AReachableTargetIsReachedWithTheJointOnItsSide) {
    reach({0.3f, -1.5f});
    EXPECT_NEAR(at(ankle).x, 0.3f, 1e-4);
    EXPECT_NEAR(at(ankle).y, -1.5f, 1e-4);
    EXPECT_NEAR(eng::distance(at(hip), at(knee)), 1, 1e-4);
    float side = eng::cross(at(ankle) - at(hip), at(knee) - at(hip));
    EXPECT_GT(side, 0);  // counter-clockwise of the hip-to-ankle line
    solver->flip = true;
    reach({0.3f, -1.5f});
    EXPECT_LT(eng::cross(at(ankle) - at(hip), at(knee) - at(hip)), 0);
}

TEST_F(LimbSolverTest, MirroringKeepsTheBendOnTheFacingSide) {
    reach({0, -1.6f});
    float facingRight = at(knee).x;
    root->transform().setLocalScale({-1, 1, 1});
    reach({0, -1.6f});
    EXPECT_GT(facingRight, 0);
    EXPECT_NEAR(at(knee).x, -facingRight, 1e-4);
}

TEST_F(LimbSolverTest, AnUnreachableTargetGetsAStraightLimbPointingAtIt) {
    reach({3, 3});
    Vec2 dir = (Vec2{3, 3}).normalized();
    EXPECT_NEAR(at(ankle).x, 2 * dir.x, 1e-4);
    EXPECT_NEAR(at(ankle).y, 2 * dir.y, 1e-4);
    EXPECT_NEAR(at(knee).x, dir.x, 1e-4);
}

TEST_F(LimbSolverTest, TheEffectorTakesTheTargetsRotationUnlessTold) {
    goal->transform().setRotation(30);
    reach({0.5f, -1});
    EXPECT_NEAR(eng::deltaAngle(ankle->transform().rotation(), 30), 0, 1e-3);
    solver->constrainRotation = false;
    float before = ankle->transform().localRotation();
    goal->transform().setRotation(80);
    reach({0.5f, -1});
    EXPECT_FLOAT_EQ(ankle->transform().localRotation(), before);
}

}  // namespace
