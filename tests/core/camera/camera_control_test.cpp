#include <gtest/gtest.h>

#include "app/game_statics.h"
#include "core/camera/camera.h"
#include "core/input/busy_flags.h"
#include "core/input/input.h"
#include "engine/camera/camera_rig.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/window/input.h"
#include "engine/window/screen.h"
#include "tools/spawning/grabber.h"
#include "tools/toolbar/main_panel.h"

namespace Quillmoor {
namespace {

using eng::Vec2;

// A 1280 x 720 screen showing a half-height of 5: 72 pixels per unit, the
// world origin in the middle.
class CameraControl : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Time::reset();
        eng::Screen::setSize(1280, 720);
        in.reset();
        qm::resetGameStatics();
        MainPanel::CameraToolSelected = true;

        scene_.createObject("Input")->addComponent<Input>();
        eng::GameObject* back = scene_.createObject("Background Camera");
        background_ = back->addComponent<eng::Camera>();
        eng::GameObject* main = scene_.createObject("Main Camera");
        main->tag = "MainCamera";
        main->transform().setPosition(eng::Vec3{0, 0, -10});
        view_ = main->addComponent<eng::Camera>();
        view_->orthographicSize = 5;
        main->addComponent<eng::CameraRig>();
        controller_ = main->addComponent<Camera>();
        controller_->BackgroundCamera = background_;
    }
    void TearDown() override {
        in.reset();
        qm::resetGameStatics();
    }

    void frame() { scene_.frame(1.0f / 60); }
    Vec2 cameraAt() const { return view_->transform().position().xy(); }
    void mouse(Vec2 at) { in.pushMouseMove(at); }
    void press(Vec2 at) {
        mouse(at);
        in.pushMouseButton(eng::MouseButton::Left, true);
    }
    void release() { in.pushMouseButton(eng::MouseButton::Left, false); }
    void touch(int finger, eng::TouchPhase phase, Vec2 at) { in.pushTouch(finger, phase, at); }

    eng::InputState& in = eng::InputState::instance();
    eng::Scene scene_;
    eng::Camera* view_ = nullptr;
    eng::Camera* background_ = nullptr;
    Camera* controller_ = nullptr;
};

TEST_F(CameraControl, StoresTheMainCameraForEveryone) {
    EXPECT_EQ(Camera::ViewCamera(), view_);
}

TEST_F(CameraControl, TheWheelZoomsAndStopsJustInsideTheBounds) {
    struct Case {
        float start, notches, expected;
    };
    for (Case c :
         {Case{5, 1, 4.5f}, Case{5, -1, 5.5f}, Case{1.5f, 10, 1.01f}, Case{13, -10, 13.49f}}) {
        view_->orthographicSize = c.start;
        mouse({640, 360});
        in.pushWheel({0, c.notches});
        frame();
        EXPECT_NEAR(view_->orthographicSize, c.expected, 1e-5f) << c.start << " " << c.notches;
        frame();
        EXPECT_FLOAT_EQ(background_->orthographicSize, view_->orthographicSize);
    }
}

TEST_F(CameraControl, TheWheelDoesNothingWithTheMouseOutsideTheWindow) {
    for (Vec2 outside : {Vec2{-3, 300}, Vec2{1281, 300}, Vec2{640, -1}, Vec2{640, 721}}) {
        mouse(outside);
        in.pushWheel({0, 1});
        frame();
        EXPECT_FLOAT_EQ(view_->orthographicSize, 5) << outside.x << "," << outside.y;
    }
}

TEST_F(CameraControl, AMouseDragKeepsTheGrabbedPointUnderThePointer) {
    press({640, 360});
    frame();
    mouse({640 + 72, 360 - 144});
    frame();
    EXPECT_NEAR(cameraAt().x, -1, 1e-4f);
    EXPECT_NEAR(cameraAt().y, 2, 1e-4f);
    Vec2 under = view_->screenToWorldPoint(Vec2{640 + 72, 360 - 144});
    EXPECT_NEAR(under.x, 0, 1e-4f);
    EXPECT_NEAR(under.y, 0, 1e-4f);
    release();
    frame();
    mouse({0, 0});
    frame();
    EXPECT_NEAR(cameraAt().x, -1, 1e-4f) << "the drag ended with the release";
}

TEST_F(CameraControl, LiftingTheFirstFingerHandsTheDragToTheOtherWithoutAJump) {
    in.setTouchPlatform(true);
    touch(1, eng::TouchPhase::Began, {640, 360});
    touch(2, eng::TouchPhase::Began, {800, 360});
    frame();
    // Both fingers move alike, so there is no pinch.
    touch(1, eng::TouchPhase::Moved, {712, 360});
    touch(2, eng::TouchPhase::Moved, {872, 360});
    frame();
    EXPECT_NEAR(cameraAt().x, -1, 1e-4f);
    touch(1, eng::TouchPhase::Ended, {712, 360});
    frame();
    frame();
    EXPECT_NEAR(cameraAt().x, -1, 1e-4f) << "no jump when the first finger lifts";
    EXPECT_TRUE(controller_->_isBeingDragged);
    touch(2, eng::TouchPhase::Moved, {944, 360});
    frame();
    EXPECT_NEAR(cameraAt().x, -2, 1e-4f) << "the remaining finger drags on";
    EXPECT_FLOAT_EQ(view_->orthographicSize, 5);
    touch(2, eng::TouchPhase::Ended, {944, 360});
    frame();
    frame();
    EXPECT_FALSE(controller_->_isBeingDragged);
}

TEST_F(CameraControl, FingersMovingApartZoomIn) {
    in.setTouchPlatform(true);
    touch(1, eng::TouchPhase::Began, {600, 360});
    touch(2, eng::TouchPhase::Began, {700, 360});
    frame();
    touch(1, eng::TouchPhase::Moved, {550, 360});
    touch(2, eng::TouchPhase::Moved, {750, 360});
    frame();
    EXPECT_NEAR(view_->orthographicSize, 5 - 100.0f / 60, 1e-4f);
}

TEST_F(CameraControl, ADragThatStartsOnTheInterfaceNeverPans) {
    bool overUI = true;
    Input::IsPointerOverUI = [&](int) { return overUI; };
    press({640, 360});
    frame();
    overUI = false;
    for (float x : {700.0f, 800.0f, 900.0f}) {
        mouse({x, 360});
        frame();
    }
    EXPECT_EQ(cameraAt(), (Vec2{0, 0}));
}

TEST_F(CameraControl, NoPanningWhileTheToolsSaySo) {
    static bool ropeBuilding = false;
    BusyFlags::Watch(&ropeBuilding, BusyFlags::HoldsCamera);
    struct Gate {
        const char* why;
        std::function<void()> close, open;
    };
    const Gate gates[] = {
        {"camera tool off", [] { MainPanel::CameraToolSelected = false; },
         [] { MainPanel::CameraToolSelected = true; }},
        {"a tool is busy", [] { ropeBuilding = true; }, [] { ropeBuilding = false; }},
        {"the grabber holds something",
         [&] {
             MainPanel::GrabToolSelected = true;
             Grabber::HasGrabbedSomething = true;
         },
         [] {
             MainPanel::GrabToolSelected = false;
             Grabber::HasGrabbedSomething = false;
         }},
    };
    for (const Gate& g : gates) {
        view_->transform().setPosition(eng::Vec3{0, 0, -10});
        press({640, 360});
        frame();
        ASSERT_TRUE(controller_->_isBeingDragged) << g.why;
        g.close();
        mouse({700, 300});
        in.pushWheel({0, 1});
        frame();
        EXPECT_FALSE(controller_->_isBeingDragged) << g.why;
        EXPECT_EQ(cameraAt(), (Vec2{0, 0})) << g.why;
        EXPECT_FLOAT_EQ(view_->orthographicSize, 5) << g.why;
        g.open();
        release();
        frame();
    }
    // Grab tool on but nothing held: the camera pans.
    MainPanel::GrabToolSelected = true;
    press({640, 360});
    frame();
    mouse({712, 360});
    frame();
    EXPECT_NEAR(cameraAt().x, -1, 1e-4f);
    MainPanel::GrabToolSelected = false;
    BusyFlags::Unwatch(&ropeBuilding);
}

}  // namespace
}  // namespace Quillmoor
