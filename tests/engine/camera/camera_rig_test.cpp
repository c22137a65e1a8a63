#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/camera_rig.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace eng {
namespace {

constexpr float kFrame = 0.02f;

class Rig : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::reset();
        GameObject* o = scene_.createObject("Main Camera");
        o->tag = "MainCamera";
        o->transform().setPosition(Vec3{0, 0, -10});
        camera_ = o->addComponent<Camera>();
        camera_->orthographicSize = 5;
        rig_ = o->addComponent<CameraRig>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene_.frame(kFrame);
    }
    Vec3 position() const { return camera_->transform().position(); }

    Scene scene_;
    Camera* camera_ = nullptr;
    CameraRig* rig_ = nullptr;
};

TEST(Easing, CurvesStartAtZeroEndAtOneAndBendAsNamed) {
    struct Case {
        EaseType type;
        float quarter, half;
    };
    for (Case c :
         {Case{EaseType::Linear, 0.25f, 0.5f}, Case{EaseType::EaseIn, 0.015625f, 0.125f},
          Case{EaseType::EaseOut, 0.578125f, 0.875f}, Case{EaseType::EaseInOut, 0.0625f, 0.5f}}) {
        EXPECT_FLOAT_EQ(ease(c.type, 0), 0);
        EXPECT_FLOAT_EQ(ease(c.type, 1), 1);
        EXPECT_FLOAT_EQ(ease(c.type, 0.25f), c.quarter);
        EXPECT_FLOAT_EQ(ease(c.type, 0.5f), c.half);
        EXPECT_FLOAT_EQ(ease(c.type, 2), 1) << "clamped";
    }
}

TEST_F(Rig, ThereIsOneRigAndItGoesWithItsObject) {
    EXPECT_EQ(CameraRig::instance(), rig_);
    EXPECT_EQ(rig_->camera(), camera_);
    scene_.destroy(&rig_->gameObject());
    frames(1);
    EXPECT_EQ(CameraRig::instance(), nullptr);
}

TEST_F(Rig, ZoomNowOrOverTimeAlongItsEasing) {
    rig_->zoom(-2);
    EXPECT_FLOAT_EQ(camera_->orthographicSize, 3) << "no duration: at once";
    rig_->zoom(4, 0.4f, EaseType::EaseIn);
    EXPECT_TRUE(rig_->zooming());
    frames(10);
    EXPECT_NEAR(camera_->orthographicSize, 3 + 4 * 0.125f, 1e-4f);
    frames(11);
    EXPECT_FLOAT_EQ(camera_->orthographicSize, 7);
    EXPECT_FALSE(rig_->zooming());
    // Real time drives it: stopped game time does not stop a zoom.
    Time::setTimeScale(0);
    rig_->zoom(1, 0.2f, EaseType::Linear);
    frames(11);
    EXPECT_FLOAT_EQ(camera_->orthographicSize, 8);
}

TEST_F(Rig, FollowsTheWeightedPointOfItsTargets) {
    GameObject* a = scene_.createObject("a");
    GameObject* b = scene_.createObject("b");
    a->transform().setPosition(Vec2{10, 0});
    b->transform().setPosition(Vec2{0, 10});
    rig_->followSmoothness = 0;
    rig_->addFollowTarget(*a, 1, 1);
    rig_->addFollowTarget(*b, 3, 1);
    frames(1);
    EXPECT_NEAR(position().x, 2.5f, 1e-5f);
    EXPECT_NEAR(position().y, 5, 1e-5f);
    EXPECT_FLOAT_EQ(position().z, -10) << "the depth stays";

    // A smoothed follow closes in without overshooting.
    rig_->followSmoothness = 0.3f;
    rig_->removeFollowTarget(*b);
    float last = position().x;
    for (int i = 0; i < 50; ++i) {
        frames(1);
        EXPECT_GE(position().x, last);
        EXPECT_LE(position().x, 10.0f);
        last = position().x;
    }
    EXPECT_NEAR(position().x, 10, 0.01f);

    // A destroyed target drops out.
    scene_.destroy(a);
    frames(1);
    EXPECT_EQ(rig_->followTargetCount(), 0);
}

TEST_F(Rig, AFadingTargetPullsLessAtFirst) {
    GameObject* a = scene_.createObject("a");
    GameObject* b = scene_.createObject("b");
    a->transform().setPosition(Vec2{10, 0});
    rig_->followSmoothness = 0;
    rig_->addFollowTarget(*a, 1, 0);
    rig_->addFollowTarget(*b, 1, 0, 1.0f);
    frames(1);
    EXPECT_NEAR(position().x, 10 / 1.02f, 1e-3f);
    frames(49);
    EXPECT_NEAR(position().x, 5, 1e-3f);
    rig_->removeFollowTarget(*b, 0.5f);
    frames(5);
    EXPECT_NEAR(position().x, 10 / 1.8f, 1e-3f);
    frames(20);
    EXPECT_EQ(rig_->followTargetCount(), 1);
    EXPECT_NEAR(position().x, 10, 1e-4f);
}

TEST_F(Rig, ShakingMovesTheViewWithinItsStrengthAndSettles) {
    ASSERT_GE(rig_->shakePresets.size(), 2u);
    EXPECT_EQ(rig_->shakePresets[0].name, "Gun");
    EXPECT_EQ(rig_->shakePresets[1].name, "Explosion");
    const ShakePreset& explosion = rig_->shakePresets[1];
    rig_->shake(1);
    float largest = 0;
    for (int i = 0; i < 10; ++i) {
        frames(1);
        largest = std::max(largest, camera_->viewOffset.magnitude());
        EXPECT_LE(std::fabs(camera_->viewOffset.x), explosion.strength.x);
        EXPECT_LE(std::fabs(camera_->viewRotation), explosion.rotation);
    }
    EXPECT_GT(largest, 0.05f);
    EXPECT_EQ(position(), (Vec3{0, 0, -10})) << "the object itself never moves";
    frames(static_cast<int>(explosion.duration / kFrame) + 1);
    EXPECT_FALSE(rig_->shaking());
    EXPECT_EQ(camera_->viewOffset, (Vec2{}));
    EXPECT_EQ(camera_->viewRotation, 0);

    rig_->shake("No Such Preset");
    rig_->shake(7);
    EXPECT_FALSE(rig_->shaking());
}

TEST_F(Rig, MovesInstantlyKeepingItsDepth) {
    rig_->moveCameraInstantlyToPosition({3, -4});
    EXPECT_EQ(position(), (Vec3{3, -4, -10}));
}

}  // namespace
}  // namespace eng
