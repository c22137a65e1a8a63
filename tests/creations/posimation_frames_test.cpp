#include <gtest/gtest.h>

#include <vector>

#include "creations/posimation/posimation.h"
#include "engine/scene/scene.h"

using namespace Quillmoor;

namespace {
// A pose skeleton: Pose/Hips with two limbs, the handle list found by path.
struct Skeleton {
    eng::Scene scene;
    eng::GameObject* pose = scene.createObject("Pose");
    std::vector<eng::Transform*> handles;

    Skeleton() {
        auto* hips = scene.createObject("Hips", &pose->transform());
        auto* torso = scene.createObject("Torso", &hips->transform());
        scene.createObject("Arm IK", &torso->transform());
        scene.createObject("Leg IK", &hips->transform());
        for (const char* path : {"Hips", "Hips/Torso/Arm IK", "Hips/Leg IK"})
            handles.push_back(pose->transform().find(path));
    }
    eng::Transform& handle(std::size_t i) { return *handles[i]; }
    void place(std::size_t i, float x, float y, float degrees) {
        handle(i).setLocalPosition({x, y, 0.5f});
        handle(i).setLocalRotation(degrees);
    }
};
}  // namespace

TEST(PosimationFrames, AddReadAndSetAgainstASkeleton) {
    Skeleton s;
    s.place(0, 0, 1, 0);
    s.place(1, 0.5f, 0.25f, -90);  // read back as 270, as the engine reports Euler angles
    s.place(2, -0.2f, -1, 400);
    Posimation p;
    p.AddFrames(0.5f, s.handles);
    const FrameList& key = *p.Timeline.find(0.5f);
    ASSERT_EQ(key.size(), 3u);
    EXPECT_EQ(key[0], (Frame{"Hips", {0, 1, 0}}));
    EXPECT_EQ(key[1], (Frame{"Arm IK", {0.5f, 0.25f, 270}}));
    EXPECT_FLOAT_EQ(key[2].Properties.z, 40);
    EXPECT_THROW(p.AddFrames(0.5f, s.handles), std::invalid_argument);

    s.place(1, 9, 9, 10);
    ASSERT_TRUE(p.ReadFrames(0.5f, s.handles));
    EXPECT_EQ(s.handle(1).localPosition(), eng::Vec3(0.5f, 0.25f, 0));
    EXPECT_EQ(s.handle(1).localRotation(), 270);

    s.place(0, 3, 4, 45);
    int version = key.version();
    ASSERT_TRUE(p.SetFrames(0.5f, s.handles));
    EXPECT_EQ(key[0], (Frame{"Hips", {3, 4, 45}}));
    EXPECT_EQ(key.size(), 3u);
    EXPECT_GT(key.version(), version);
    EXPECT_FALSE(p.ReadFrames(2.0f, s.handles));
    EXPECT_FALSE(p.SetFrames(2.0f, s.handles));
}

TEST(PosimationFrames, FramesForMissingHandlesAreLeftAlone) {
    Skeleton s;
    Posimation p;
    p.Timeline.Add(0, FrameList{{"Tail", {5, 5, 5}}, {"Leg IK", {1, 2, 30}}});
    ASSERT_TRUE(p.ReadFrames(0, s.handles));
    EXPECT_EQ(s.handle(2).localPosition(), eng::Vec3(1, 2, 0));
    s.place(2, 7, 7, 7);
    ASSERT_TRUE(p.SetFrames(0, s.handles));
    const FrameList& key = *p.Timeline.find(0.0f);
    ASSERT_EQ(key.size(), 2u);  // handles without a frame are not added
    EXPECT_EQ(key[0], (Frame{"Tail", {5, 5, 5}}));
    EXPECT_EQ(key[1], (Frame{"Leg IK", {7, 7, 7}}));
}

TEST(PosimationFrames, RemoveAndSortByTime) {
    Skeleton s;
    Posimation p;
    for (float t : {1.0f, 0.0f, 2.5f, 0.5f}) p.AddFrames(t, s.handles);
    p.RemoveFrames(2.5f);
    p.RemoveFrames(7.0f);
    p.AddFrames(1.5f, s.handles);  // takes the freed slot
    EXPECT_EQ(p.Timeline.keys(), (std::vector<float>{1.0f, 0.0f, 1.5f, 0.5f}));
    p.SortTimelineFramesByTime();
    EXPECT_EQ(p.Timeline.keys(), (std::vector<float>{0.0f, 0.5f, 1.0f, 1.5f}));
    EXPECT_EQ(p.Timeline.find(1.5f)->size(), 3u);
}
