#include <gtest/gtest.h>

#include <vector>

#include "creations/posimation/posimation.h"
#include "creations/posimation/posimation_clip.h"
#include "engine/animation/animation_player.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

using namespace Quillmoor;

namespace {

// A character with a pose skeleton: the hips and an arm handle two levels down.
struct PosimationClipTest : ::testing::Test {
    PosimationClipTest() {
        eng::Time::reset();
        auto* hips = scene.createObject("Hips", &pose->transform());
        auto* ik = scene.createObject("IK", &pose->transform());
        scene.createObject("Arm", &ik->transform());
        handles = {&hips->transform(), pose->transform().find("IK/Arm")};
    }
    void key(float time, const char* handle, float x, float y, float z) {
        FrameList* frames = posimation.Timeline.find(time);
        if (!frames) {
            posimation.Timeline.Add(time, FrameList{});
            frames = posimation.Timeline.find(time);
        }
        frames->Add(Frame{handle, {x, y, z}});
    }
    const eng::CurveBinding* curve(const eng::AnimationClip& clip, const std::string& path,
                                   eng::AnimatedProperty property) {
        for (const auto& b : clip.curves())
            if (b.path == path && b.property == property) return &b;
        return nullptr;
    }
    eng::Scene scene;
    eng::GameObject* character = scene.createObject("Stickman(Clone)");
    eng::GameObject* pose = scene.createObject("Pose", &character->transform());
    std::vector<eng::Transform*> handles;
    Posimation posimation;
};

TEST_F(PosimationClipTest, KeysEveryHandleByItsPathBelowTheSkeleton) {
    posimation.FileName = "Wave";
    key(0, "Hips", 0, 1, 0);
    key(0, "Arm", 0.5f, 0.2f, 270);
    key(1, "Arm", 0.6f, 0.4f, 180);
    key(1, "Elsewhere", 9, 9, 9);
    auto clip = GetAnimationClip(posimation, handles);
    EXPECT_EQ(clip->name, "Wave");
    EXPECT_EQ(clip->wrapMode, eng::AnimationClip::WrapMode::ClampForever);
    EXPECT_EQ(clip->curves().size(), 6u);
    const auto* z = curve(*clip, "IK/Arm", eng::AnimatedProperty::LocalEulerAnglesZ);
    ASSERT_TRUE(z);
    EXPECT_FLOAT_EQ(z->curve.keys()[0].value, -90);
    EXPECT_FLOAT_EQ(z->curve.keys()[1].value, 180);
    const auto* hipsY = curve(*clip, "Hips", eng::AnimatedProperty::LocalPositionY);
    ASSERT_TRUE(hipsY);
    EXPECT_EQ(hipsY->curve.keys().size(), 1u);
}

TEST_F(PosimationClipTest, AnglesAreReducedKeepingTheirSign) {
    for (auto [in, out] :
         {std::pair{270.f, -90.f}, {180.f, 180.f}, {-200.f, -200.f}, {725.f, 5.f}, {-90.f, -90.f}})
        EXPECT_FLOAT_EQ(PosimationKeyAngle(in), out) << in;
}

TEST_F(PosimationClipTest, PlaysOnTheSkeletonLoopingOrHoldingItsLastKey) {
    key(0, "Hips", 0, 0, 0);
    key(0.5f, "Hips", 0, -0.5f, 350);
    key(1, "Hips", 0, -1, 10);
    auto* player = pose->addComponent<eng::AnimationPlayer>();
    auto play = [&](bool repeats) {
        posimation.Repeats = repeats;
        auto clip = GetAnimationClip(posimation, handles);
        clip->makeRotationsContinuous();
        player->addClip(clip, "P");
        player->play("P");
        for (int i = 0; i < 75; ++i) scene.frame(0.02f);  // 1.5 s
        return handles[0]->localPosition().y;
    };
    EXPECT_FLOAT_EQ(play(false), -1);
    EXPECT_NEAR(eng::deltaAngle(0, handles[0]->localRotation()), 10, 1e-3);
    EXPECT_NEAR(play(true), -0.5f, 1e-3);
}

TEST_F(PosimationClipTest, AHandleOutsideASkeletonIsRefused) {
    key(0, "Loose", 0, 0, 0);
    auto* loose = scene.createObject("Loose");
    std::vector<eng::Transform*> outside = {&loose->transform()};
    EXPECT_THROW(GetAnimationClip(posimation, outside), std::invalid_argument);
}

}  // namespace
