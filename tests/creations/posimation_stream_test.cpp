#include <gtest/gtest.h>

#include "creations/posimation/posimation_file.h"
#include "engine/serial/format.h"
#include "tests/engine/serial/stream_bytes.h"

using namespace Quillmoor;

namespace {
const std::string kLib = "Quillmoor, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string kFrame = "Quillmoor.PoseMaker+Posimation+Frame";
const std::string kVector = "Quillmoor.PoseMaker+Posimation+Vector3S";
const std::string kSingle = "System.Single, " + std::string(kMscorlib);
const std::string kList = "System.Collections.Generic.List`1[[" + kFrame + ", " + kLib + "]]";
const std::string kPair = "System.Collections.Generic.KeyValuePair`2[[" + kSingle + "],[" + kList +
                          ", " + std::string(kMscorlib) + "]]";
const std::string kMap = "System.Collections.Generic.Dictionary`2[[" + kSingle + "],[" + kList +
                         ", " + std::string(kMscorlib) + "]]";
const std::string kComparer =
    "System.Collections.Generic.GenericEqualityComparer`1[[" + kSingle + "]]";

Posimation wave() {
    Posimation p;
    p.FileName = "wave";
    p.Repeats = true;
    p.Timeline.Add(0.0f, FrameList{{"Hips", {0.1f, 0.2f, 0}}, {"Arm", {1, 2, 90}}});
    p.Timeline.Add(0.5f, FrameList{{"Hips", {0.3f, 0.4f, 10}}});
    return p;
}

// The stream the platform's serialiser writes for wave(), written record by
// record: the map with its comparer and pair array, each frame list with its
// unused capacity, value types in place, repeated classes by id, the repeated
// name by reference, and ids counted as the platform counts them.
std::string waveStream() {
    StreamBytes b;
    b.header().library(2, kLib);
    b.u8(5).i32(1).str("Quillmoor.PoseMaker+Posimation").i32(3);
    b.str("FileName").str("Repeats").str("Timeline").u8(1).u8(0).u8(3).u8(1).str(kMap).i32(2);
    b.u8(6).i32(3).str("wave").u8(1).u8(9).i32(4);
    b.u8(4)
        .i32(4)
        .str(kMap)
        .i32(4)
        .str("Version")
        .str("Comparer")
        .str("HashSize")
        .str("KeyValuePairs");
    b.u8(0).u8(3).u8(0).u8(3).u8(8).str(kComparer).u8(8).str(kPair + "[]");
    b.i32(2).u8(9).i32(5).i32(3).u8(9).i32(6);
    b.u8(4).i32(5).str(kComparer).i32(0);
    b.u8(7).i32(6).u8(0).i32(1).i32(2).u8(3).str(kPair);
    b.u8(4).i32(-7).str(kPair).i32(2).str("key").str("value").u8(0).u8(3).u8(11).str(kList);
    b.f32(0.0f).u8(9).i32(8);
    b.u8(1).i32(-9).i32(-7).f32(0.5f).u8(9).i32(10);
    b.u8(4).i32(8).str(kList).i32(3).str("_items").str("_size").str("_version");
    b.u8(4).u8(0).u8(0).str(kFrame + "[]").i32(2).u8(8).u8(8);
    b.u8(9).i32(11).i32(2).i32(2);
    b.u8(1).i32(10).i32(8).u8(9).i32(12).i32(1).i32(1);
    auto frameArray = [&](std::int32_t id) {
        b.u8(7).i32(id).u8(0).i32(1).i32(4).u8(4).str(kFrame).i32(2);
    };
    auto vector = [&](std::int32_t id, float x, float y, float z) {
        b.u8(1).i32(id).i32(-15).f32(x).f32(y).f32(z);
    };
    frameArray(11);
    b.u8(5).i32(-13).str(kFrame).i32(2).str("TransformName").str("Properties");
    b.u8(1).u8(4).str(kVector).i32(2).i32(2);
    b.u8(6).i32(14).str("Hips");
    b.u8(5).i32(-15).str(kVector).i32(3).str("x").str("y").str("z").u8(0).u8(0).u8(0);
    b.u8(11).u8(11).u8(11).i32(2).f32(0.1f).f32(0.2f).f32(0);
    b.u8(1).i32(-16).i32(-13).u8(6).i32(17).str("Arm");
    vector(-18, 1, 2, 90);
    b.u8(1).i32(-19).i32(-13).u8(10);
    vector(-20, 0, 0, 0);
    b.u8(1).i32(-21).i32(-13).u8(10);
    vector(-22, 0, 0, 0);
    frameArray(12);
    b.u8(1).i32(-23).i32(-13).u8(9).i32(14);
    vector(-25, 0.3f, 0.4f, 10);
    for (std::int32_t id : {-26, -28, -30}) {
        b.u8(1).i32(id).i32(-13).u8(10);
        vector(id - 1, 0, 0, 0);
    }
    return b.end().data();
}
}  // namespace

TEST(PosimationStream, ReadsThePlatformsStream) {
    Posimation p = readPosimation(waveStream());
    EXPECT_EQ(p.FileName, "wave");
    EXPECT_TRUE(p.Repeats);
    ASSERT_EQ(p.Timeline.keys(), (std::vector<float>{0.0f, 0.5f}));
    const FrameList& first = *p.Timeline.find(0.0f);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first.capacity(), 4);
    EXPECT_EQ(first[1], (Frame{"Arm", {1, 2, 90}}));
    EXPECT_EQ(p.Timeline.find(0.5f)->at(0), (Frame{"Hips", {0.3f, 0.4f, 10}}));
    EXPECT_EQ(p.Timeline.hashSize(), 3);
    EXPECT_EQ(p, wave());
}

TEST(PosimationStream, WritesWhatThePlatformWrites) {
    EXPECT_EQ(writePosimation(wave()), waveStream());
}

TEST(PosimationStream, RoundTripsManyKeysAndEdits) {
    Posimation p;
    p.FileName = "dance";
    for (int k = 0; k < 20; ++k) {
        FrameList frames;
        for (int h = 0; h < 1 + k % 3; ++h)
            frames.Add({"Handle" + std::to_string(h), {k * 0.1f, h * 1.0f, 359.5f}});
        p.Timeline.Add(k * 0.25f, std::move(frames));
    }
    p.Timeline.Remove(1.0f);                        // frees a slot...
    p.Timeline.Add(9.0f, FrameList{{"Late", {}}});  // ...that the next key reuses
    Posimation back = readPosimation(writePosimation(p));
    EXPECT_EQ(back, p);
    EXPECT_EQ(back.Timeline.keys(), p.Timeline.keys());
    EXPECT_EQ(back.Timeline.hashSize(), 37);
}

TEST(PosimationStream, AMapThatNeverHeldAKeyHasNoPairs) {
    Posimation p;
    p.FileName = "empty";
    std::string bytes = writePosimation(p);
    EXPECT_EQ(bytes.find("KeyValuePairs"), std::string::npos);
    EXPECT_EQ(readPosimation(bytes), p);
}

TEST(PosimationStream, MembersAreFoundByNameInAnyOrderAndLibrary) {
    // Members reordered, another library name and id, and an empty map in
    // its short form (no KeyValuePairs).
    StreamBytes b;
    b.header().library(7, "Other, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null");
    b.u8(5).i32(1).str("Quillmoor.PoseMaker+Posimation").i32(3);
    b.str("Timeline").str("Repeats").str("FileName").u8(3).u8(0).u8(1).str(kMap).u8(1).i32(7);
    b.u8(9).i32(2).u8(1).u8(6).i32(3).str("still");
    b.u8(4).i32(2).str(kMap).i32(3).str("HashSize").str("Comparer").str("Version");
    b.u8(0).u8(3).u8(0).u8(8).str(kComparer).u8(8).i32(0).u8(10).i32(5);
    Posimation p = readPosimation(b.end().data());
    EXPECT_EQ(p.FileName, "still");
    EXPECT_TRUE(p.Repeats);
    EXPECT_TRUE(p.Timeline.empty());
    EXPECT_EQ(p.Timeline.version(), 5);
}
