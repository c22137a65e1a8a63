#include "core/input/input.h"
#include "app/game_statics.h"
#include "engine/physics/box_collider.h"
#include "tests/engine/physics/physics_fixture.h"

using Quillmoor::Input;

namespace {

struct InputTest : physics_test::PhysicsTest {
    InputTest() {
        in.reset();
        qm::resetGameStatics();
        scene.createObject("Input")->addComponent<Input>();
    }
    ~InputTest() override {
        in.reset();
        qm::resetGameStatics();
    }
    void flags(bool down, bool hold, bool up) {
        EXPECT_EQ(Input::Down, down);
        EXPECT_EQ(Input::Hold, hold);
        EXPECT_EQ(Input::Up, up);
    }
    eng::InputState& in = eng::InputState::instance();
};

TEST_F(InputTest, MousePressAndReleaseInOneFrameGiveDownAndUpTogether) {
    in.pushMouseButton(eng::MouseButton::Left, true);
    in.pushMouseButton(eng::MouseButton::Left, false);
    runFrames(1);
    EXPECT_TRUE(Input::Down);
    EXPECT_TRUE(Input::Up);
    runFrames(1);
    flags(false, false, false);
    in.pushMouseButton(eng::MouseButton::Left, true);
    runFrames(1);
    flags(true, true, false);
    runFrames(1);
    flags(false, true, false);
}

TEST_F(InputTest, TouchUpStaysUntilTheNextTouchAndOnlyTheFirstFingerCounts) {
    in.setTouchPlatform(true);
    in.pushTouch(1, eng::TouchPhase::Began, {10, 10});
    runFrames(1);
    flags(true, false, false);
    in.pushTouch(2, eng::TouchPhase::Began, {500, 500});
    in.pushTouch(1, eng::TouchPhase::Stationary, {10, 10});
    Input::IsPointerOverUI = [](int id) { return id == 1; };
    runFrames(1);
    flags(false, true, false);
    EXPECT_TRUE(Input::IsInputOverUI);  // any finger counts
    in.pushTouch(2, eng::TouchPhase::Ended, {500, 500});
    in.pushTouch(1, eng::TouchPhase::Ended, {10, 10});
    runFrames(1);
    flags(false, false, true);
    runFrames(3);
    flags(false, false, true);
    in.pushTouch(3, eng::TouchPhase::Began, {10, 10});
    runFrames(1);
    flags(true, false, false);
}

TEST_F(InputTest, ClosestColliderPicksWhatAToolShouldActOn) {
    eng::GameObject* kinematic = box("Kinematic", {0, 0}, {1, 1}, eng::BodyType::Kinematic);
    eng::GameObject* near = box("Near", {3, 0});
    eng::GameObject* far = box("Far", {4.7f, 0});
    body(near).setGravityScale(0);
    body(far).setGravityScale(0);
    runFrames(1);
    EXPECT_EQ(Input::GetClosestCollider({0, 0}, 0.25f), &collider(kinematic));  // direct hit
    EXPECT_EQ(Input::GetClosestCollider({0.6f, 0}, 0.25f), nullptr);            // beside it
    EXPECT_EQ(Input::GetClosestCollider({3.8f, 0}, 0.5f), &collider(near));
    EXPECT_EQ(Input::GetClosestCollider({3.8f, 3}, 0.5f), nullptr);
    Input::IsInputOverUI = true;
    EXPECT_EQ(Input::GetClosestCollider({3, 0}, 0.25f), nullptr);
}

}  // namespace
