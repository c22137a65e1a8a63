#include <gtest/gtest.h>

#include "engine/window/input.h"

namespace eng {
namespace {

class Input : public ::testing::Test {
  protected:
    void SetUp() override { in.reset(); }
    void TearDown() override { in.reset(); }
    InputState& in = InputState::instance();
};

TEST_F(Input, AClickWithinOneFrameIsBothDownAndUpInIt) {
    in.pushMouseButton(MouseButton::Left, true);
    in.pushMouseButton(MouseButton::Left, false);
    in.beginFrame();
    EXPECT_TRUE(in.mouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(in.mouseButtonUp(MouseButton::Left));
    EXPECT_FALSE(in.mouseButton(MouseButton::Left));
    in.beginFrame();
    EXPECT_FALSE(in.mouseButtonDown(MouseButton::Left));
    EXPECT_FALSE(in.mouseButtonUp(MouseButton::Left));
}

TEST_F(Input, EventsWaitForTheNextFrameAndEdgesLastOneFrame) {
    in.pushKey(Key::F11, true);
    in.pushWheel({0, 2});
    in.pushText("é");
    in.pushFileDrop("/tmp/picture.png");
    EXPECT_FALSE(in.key(Key::F11));
    in.beginFrame();
    EXPECT_TRUE(in.keyDown(Key::F11));
    EXPECT_TRUE(in.key(Key::F11));
    EXPECT_EQ(in.wheel().y, 2);
    EXPECT_EQ(in.text(), "é");
    ASSERT_EQ(in.droppedFiles().size(), 1u);
    in.beginFrame();
    EXPECT_FALSE(in.keyDown(Key::F11));
    EXPECT_TRUE(in.key(Key::F11));
    EXPECT_EQ(in.wheel().y, 0);
    EXPECT_TRUE(in.text().empty());
    EXPECT_TRUE(in.droppedFiles().empty());
    in.pushCancelAll();
    in.beginFrame();
    EXPECT_TRUE(in.keyUp(Key::F11));
}

TEST_F(Input, TouchesGoThroughTheirPhasesWithSmallFingerIds) {
    in.pushTouch(9001, TouchPhase::Began, {10, 10});
    in.pushTouch(42, TouchPhase::Began, {50, 50});
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches()[0].fingerId, 0);
    EXPECT_EQ(in.touches()[1].fingerId, 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);

    in.pushTouch(9001, TouchPhase::Moved, {12, 15});
    in.beginFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.touches()[0].deltaPosition, (Vec2{2, 5}));
    EXPECT_EQ(in.touches()[1].phase, TouchPhase::Stationary);

    in.pushTouch(9001, TouchPhase::Ended, {12, 15});
    in.beginFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].fingerId, 1) << "the remaining finger keeps its id";

    // The lowest free id goes to the next finger.
    in.pushTouch(7, TouchPhase::Began, {0, 0});
    in.beginFrame();
    EXPECT_EQ(in.touches()[1].fingerId, 0);
}

TEST_F(Input, ATapWithinOneFrameIsSeenBeganThenEnded) {
    in.pushTouch(5, TouchPhase::Began, {1, 1});
    in.pushTouch(5, TouchPhase::Moved, {3, 1});
    in.pushTouch(5, TouchPhase::Ended, {3, 1});
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.touches()[0].position, (Vec2{3, 1}));
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(Input, KeysAreNamedAsScenariosWriteThem) {
    for (auto [name, key] : {std::pair{"F11", Key::F11},
                             {"Space", Key::Space},
                             {"a", Key::A},
                             {"Q", Key::Q},
                             {"7", Key::Num7},
                             {"Left Shift", Key::LeftShift},
                             {"Nope", Key::Unknown}}) {
        EXPECT_EQ(keyFromName(name), key) << name;
        if (key != Key::Unknown && std::string(name) != "a") {
            EXPECT_EQ(keyName(key), name);
        }
    }
}

}  // namespace
}  // namespace eng
