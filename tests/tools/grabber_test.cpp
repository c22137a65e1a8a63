#include <gtest/gtest.h>

#include "app/game_statics.h"
#include "core/camera/camera.h"
#include "core/input/busy_flags.h"
#include "core/input/input.h"
#include "core/settings/settings.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/target_joint.h"
#include "engine/render/camera.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/window/input.h"
#include "engine/window/screen.h"
#include "tools/spawning/grabber.h"
#include "tools/toolbar/main_panel.h"

namespace {

using eng::Vec2;
using Quillmoor::Grabber;
using Quillmoor::MainPanel;

// Floating boxes under a camera that shows a half-height of 5 about the
// origin, the shared pointer and the grabber; one physics step per frame.
struct GrabberTest : ::testing::Test {
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        eng::Time::reset();
        eng::Screen::setSize(1280, 720);
        in.reset();
        qm::resetGameStatics();
        MainPanel::GrabToolSelected = true;
        eng::Physics::setGravity({0, 0});
        scene.createObject("Input")->addComponent<Quillmoor::Input>();
        eng::GameObject* view = scene.createObject("Main Camera");
        view->tag = "MainCamera";
        view->transform().setPosition(eng::Vec3{0, 0, -10});
        view->addComponent<eng::Camera>()->orthographicSize = 5;
        view->addComponent<Quillmoor::Camera>();
        grabber = scene.createObject("Grabber")->addComponent<Grabber>();
    }
    void TearDown() override {
        scene.clear();
        in.reset();
        qm::resetGameStatics();
        eng::Physics::setGravity({0, -10});
        eng::Time::reset();
    }

    eng::GameObject* box(const char* name, Vec2 at, eng::Transform* parent = nullptr) {
        eng::GameObject* b = scene.createObject(name, parent);
        b->transform().setPosition(at);
        b->addComponent<eng::RigidBody>();
        b->addComponent<eng::BoxCollider>()->setSize({1, 1});
        return b;
    }
    static Vec2 screen(Vec2 world) {
        return Quillmoor::Camera::ViewCamera()->worldToScreenPoint(eng::Vec3{world, 0}).xy();
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) scene.frame(kFrame);
    }
    void press(Vec2 at) {
        in.pushMouseMove(screen(at));
        in.pushMouseButton(eng::MouseButton::Left, true);
        frames();
    }
    void moveTo(Vec2 at, int n = 1) {
        in.pushMouseMove(screen(at));
        frames(n);
    }
    void release() {
        in.pushMouseButton(eng::MouseButton::Left, false);
        frames();
    }
    void finger(int id, eng::TouchPhase phase, Vec2 at) {
        in.setTouchPlatform(true);
        in.pushTouch(id, phase, screen(at));
    }
    static eng::TargetJoint* joint(eng::GameObject* o) {
        return o->getComponent<eng::TargetJoint>();
    }
    static eng::RigidBody& body(eng::GameObject* o) { return *o->getComponent<eng::RigidBody>(); }

    eng::InputState& in = eng::InputState::instance();
    eng::Scene scene;
    Grabber* grabber = nullptr;
};

TEST_F(GrabberTest, APressOnABodyDragsItByThePressedPointUntilThePointerLifts) {
    eng::GameObject* crate = box("Crate", {0, 0});
    frames();
    press({0.3f, 0.3f});
    ASSERT_NE(joint(crate), nullptr);
    EXPECT_EQ(Grabber::GrabbedObject.get(), crate);
    EXPECT_TRUE(Grabber::HasGrabbedSomething);
    EXPECT_NEAR(joint(crate)->anchor().x, 0.3f, 1e-4f);
    EXPECT_NEAR(joint(crate)->anchor().y, 0.3f, 1e-4f);
    moveTo({3, 2}, 60);
    Vec2 held = crate->transform().transformPoint(joint(crate)->anchor());
    EXPECT_NEAR(held.x, 3, 0.05f);
    EXPECT_NEAR(held.y, 2, 0.05f);
    release();
    EXPECT_EQ(joint(crate), nullptr);
    EXPECT_FALSE(Grabber::GrabbedObject);
    EXPECT_FALSE(Grabber::HasGrabbedSomething);
}

TEST_F(GrabberTest, PressesThatFindNoBodyGrabNothingAndChangeNothing) {
    eng::GameObject* crate = box("Crate", {0, 0});
    eng::GameObject* wall = scene.createObject("Wall");
    wall->transform().setPosition(Vec2{-3, 0});
    wall->addComponent<eng::BoxCollider>()->setSize({1, 3});
    eng::GameObject* chosen = scene.createObject("Chosen Before");
    frames();
    struct Case {
        const char* what;
        Vec2 at;
        bool overUI;
    };
    for (Case c : {Case{"empty space", {3, 3}, false}, Case{"the interface", {0, 0}, true},
                   Case{"a collider without a body", {-3, 0}, false}}) {
        Grabber::GrabbedObject = chosen;
        Quillmoor::Input::IsPointerOverUI = [&](int) { return c.overUI; };
        press(c.at);
        EXPECT_EQ(joint(crate), nullptr) << c.what;
        EXPECT_EQ(joint(wall), nullptr) << c.what;
        EXPECT_EQ(Grabber::GrabbedObject.get(), chosen) << c.what;
        EXPECT_FALSE(Grabber::HasGrabbedSomething) << c.what;
        release();
    }
}

TEST_F(GrabberTest, TwoFingersDragTwoBodiesAndEitherLiftClearsTheGrabbedObject) {
    eng::GameObject* left = box("Left", {-2, 0});
    eng::GameObject* right = box("Right", {2, 0});
    frames();
    finger(1, eng::TouchPhase::Began, {-2, 0});
    finger(2, eng::TouchPhase::Began, {2, 0});
    frames();
    EXPECT_EQ(Grabber::GrabbedObject.get(), right) << "the body pressed last";
    finger(1, eng::TouchPhase::Moved, {-2, 3});
    finger(2, eng::TouchPhase::Moved, {2, -3});
    frames(60);
    EXPECT_NEAR(left->transform().position().y, 3, 0.05f);
    EXPECT_NEAR(right->transform().position().y, -3, 0.05f);
    finger(1, eng::TouchPhase::Ended, {-2, 3});
    frames();
    EXPECT_EQ(joint(left), nullptr);
    EXPECT_FALSE(Grabber::GrabbedObject) << "any lift clears it";
    ASSERT_NE(joint(right), nullptr);
    finger(2, eng::TouchPhase::Moved, {4, -3});
    frames(60);
    EXPECT_NEAR(right->transform().position().x, 4, 0.05f);
}

TEST_F(GrabberTest, AnEleventhFingerGrabsNothing) {
    eng::GameObject* crate = box("Crate", {0, 0});
    frames();
    for (int i = 0; i < Grabber::kFingers; ++i)
        finger(100 + i, eng::TouchPhase::Began, {-4.5f + 0.1f * i, 4.5f});
    frames();
    finger(200, eng::TouchPhase::Began, {0, 0});
    frames();
    EXPECT_EQ(joint(crate), nullptr);
}

TEST_F(GrabberTest, BetterGrabMakesADiscreteBodyContinuousOnlyWhileItIsHeld) {
    using Mode = eng::CollisionDetection;
    struct Case {
        bool betterGrab;
        Mode before, held;
    };
    for (Case c :
         {Case{false, Mode::Discrete, Mode::Discrete}, Case{true, Mode::Discrete, Mode::Continuous},
          Case{true, Mode::Continuous, Mode::Continuous}}) {
        Quillmoor::Settings::BetterGrab = c.betterGrab ? 1.0f : 0.0f;
        eng::GameObject* crate = box("Crate", {0, 0});
        body(crate).setCollisionDetection(c.before);
        frames();
        press({0, 0});
        EXPECT_EQ(body(crate).collisionDetection(), c.held) << c.betterGrab;
        release();
        EXPECT_EQ(body(crate).collisionDetection(), c.before) << c.betterGrab;
        scene.destroy(crate);
        frames();
    }
}

TEST_F(GrabberTest, EverythingIsLetGoTheFrameTheGrabToolMayNotHold) {
    static bool sticking = false;
    Quillmoor::BusyFlags::Watch(&sticking, Quillmoor::BusyFlags::ReleasesGrabs);
    struct Case {
        const char* why;
        std::function<void()> cause, undo;
    };
    const Case cases[] = {
        {"grab tool off", [] { MainPanel::GrabToolSelected = false; },
         [] { MainPanel::GrabToolSelected = true; }},
        {"a tool that lets go is busy", [] { sticking = true; }, [] { sticking = false; }},
        {"no finger on a touch screen", [&] { in.setTouchPlatform(true); },
         [&] { in.setTouchPlatform(false); }},
    };
    eng::GameObject* crate = box("Crate", {0, 0});
    frames();
    for (const Case& c : cases) {
        press({0, 0});
        ASSERT_NE(joint(crate), nullptr) << c.why;
        c.cause();
        frames();
        EXPECT_EQ(joint(crate), nullptr) << c.why;
        EXPECT_FALSE(Grabber::HasGrabbedSomething) << c.why;
        EXPECT_EQ(Grabber::GrabbedObject.get(), crate) << c.why << ": the choice stays";
        c.undo();
        release();
    }
    Quillmoor::BusyFlags::Unwatch(&sticking);
}

TEST_F(GrabberTest, ABlockingToolStopsNewGrabsButKeepsTheHeldOnes) {
    static bool roping = false;
    Quillmoor::BusyFlags::Watch(&roping, Quillmoor::BusyFlags::BlocksGrabs);
    eng::GameObject* held = box("Held", {-2, 0});
    eng::GameObject* other = box("Other", {2, 0});
    frames();
    finger(1, eng::TouchPhase::Began, {-2, 0});
    frames();
    roping = true;
    finger(2, eng::TouchPhase::Began, {2, 0});
    frames();
    EXPECT_NE(joint(held), nullptr);
    EXPECT_EQ(joint(other), nullptr);
    roping = false;
    Quillmoor::BusyFlags::Unwatch(&roping);
}

TEST_F(GrabberTest, WithTimeStoppedTheGrabbedThingFollowsThePointerRigidly) {
    eng::GameObject* thing = scene.createObject("Thing");
    eng::GameObject* part = box("Part", {1, 0}, &thing->transform());
    frames();
    eng::Time::setTimeScale(0);
    press({1.2f, 0.1f});
    for (Vec2 to : {Vec2{4, 3}, Vec2{-2, 1}}) {
        moveTo(to);
        EXPECT_NEAR(thing->transform().position().x, to.x - 1.2f, 1e-4f);
        EXPECT_NEAR(thing->transform().position().y, to.y - 0.1f, 1e-4f);
        EXPECT_EQ(eng::Physics::overlapPoint(to, eng::Layers::kAll),
                  part->getComponent<eng::Collider>())
            << "its body goes along, to be picked again there";
    }
    release();
}

TEST_F(GrabberTest, AClickQuickerThanAFrameDoesNotLeaveTheBodyHeld) {
    eng::GameObject* crate = box("Crate", {0, 0});
    frames();
    in.pushMouseMove(screen({0, 0}));
    in.pushMouseButton(eng::MouseButton::Left, true);
    in.pushMouseButton(eng::MouseButton::Left, false);
    frames();
    EXPECT_EQ(Grabber::GrabbedObject.get(), crate) << "tools still see what the click chose";
    frames();
    EXPECT_EQ(joint(crate), nullptr);
}

TEST_F(GrabberTest, ABodyDestroyedWhileHeldLeavesItsSlotFree) {
    eng::GameObject* first = box("First", {-2, 0});
    eng::GameObject* second = box("Second", {2, 0});
    frames();
    press({-2, 0});
    scene.destroy(first);
    frames();
    release();
    EXPECT_FALSE(Grabber::HasGrabbedSomething);
    press({2, 0});
    EXPECT_NE(joint(second), nullptr);
}

}  // namespace
