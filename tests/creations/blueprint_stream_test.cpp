#include <gtest/gtest.h>

#include "creations/blueprints/blueprint_file.h"
#include "engine/serial/format.h"
#include "tests/engine/serial/stream_bytes.h"

using namespace Quillmoor;

namespace {
const std::string kLib = "Quillmoor, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string kPanel = "Quillmoor.BlueprintsPanel+";
const std::string kIntList =
    "System.Collections.Generic.List`1[[System.Int32, " + std::string(kMscorlib) + "]]";

Blueprint knifeOnAPlank() {
    Blueprint bp;
    BlueprintPlank plank;
    plank.Timestamp = 1700000000000.5;
    plank.StartPosition.SetV(-1, 0);
    plank.FinalPosition.SetV(1, 0);
    plank.LocalScale.SetV(2, 0.1f);
    plank.R = plank.G = plank.B = plank.Transparency = 1;
    plank.IsWeld = true;
    plank.WeldIds = IdList{7, 9};
    plank.TimeStamp = 638000000000000001;
    bp.BlueprintPlanks.push_back(plank);
    BlueprintPart knife;
    knife.PrefabPath = "Handhelds/Knife";
    knife.Position.SetV(0.5f, 0.25f);
    knife.Rotation = 90;
    knife.Scale.SetV(1, 1);
    knife.TimeStamp = 638000000000000002;
    bp.BlueprintParts.push_back(knife);
    bp.BlueprintRopes.emplace();
    return bp;
}

// The platform's stream for knifeOnAPlank(), record by record; the plank's
// Rotation may be declared with another primitive type.
std::string knifeOnAPlankStream(int rotationType = 11) {
    StreamBytes b;
    b.header().library(2, kLib);
    b.u8(5).i32(1).str(kPanel + "Blueprint").i32(6);
    const char* arrays[] = {"Planks", "Parts", "Ropes", "Stickers", "Springs", "Pistons"};
    const char* records[] = {"Plank", "Part", "Rope", "Sticker", "Spring", "Piston"};
    for (const char* a : arrays) b.str(std::string("Blueprint") + a);
    for (int i = 0; i < 6; ++i) b.u8(4);
    for (const char* r : records) b.str(kPanel + "Blueprint" + r + "[]").i32(2);
    b.i32(2);
    b.u8(9).i32(3).u8(9).i32(4).u8(9).i32(5).u8(10).u8(10).u8(10);

    // Members of a class record with member types: (name, binary type, extra).
    struct M {
        const char* name;
        int type;  // 0 primitive, 1 string, 3 system class, 4 class, 7 primitive array
        int prim;  // primitive type for 0 and 7
        const char* cls = "SVector3";
    };
    auto classRecord = [&](std::int32_t id, const std::string& name, std::vector<M> members) {
        b.u8(5).i32(id).str(name).i32(static_cast<std::int32_t>(members.size()));
        for (const M& m : members) b.str(m.name);
        for (const M& m : members) b.u8(m.type);
        for (const M& m : members) {
            if (m.type == 0 || m.type == 7) b.u8(m.prim);
            if (m.type == 3) b.str(kIntList);
            if (m.type == 4) b.str(kPanel + m.cls).i32(2);
        }
        b.i32(2);
    };
    auto point = [&](std::int32_t id, float x, float y) { b.u8(1).i32(id).i32(-7).f32(x).f32(y); };

    b.u8(7).i32(3).u8(0).i32(1).i32(1).u8(4).str(kPanel + "BlueprintPlank").i32(2);
    classRecord(-6, kPanel + "BlueprintPlank",
                {{"Timestamp", 0, 6},
                 {"StartPosition", 4, 0},
                 {"FinalPosition", 4, 0},
                 {"Rotation", 0, rotationType},
                 {"LocalScale", 4, 0},
                 {"IsFrozen", 0, 1},
                 {"IsGlass", 0, 1},
                 {"IsMetal", 0, 1},
                 {"R", 0, 11},
                 {"G", 0, 11},
                 {"B", 0, 11},
                 {"Transparency", 0, 11},
                 {"Gravity", 0, 11},
                 {"Mass", 0, 11},
                 {"IsWeld", 0, 1},
                 {"IsGhost", 0, 1},
                 {"WeldIds", 3, 0},
                 {"GhostIds", 3, 0},
                 {"TimeStamp", 0, 9}});
    b.f64(1700000000000.5);
    b.u8(5)
        .i32(-7)
        .str(kPanel + "SVector3")
        .i32(2)
        .str("x")
        .str("y")
        .u8(0)
        .u8(0)
        .u8(11)
        .u8(11)
        .i32(2);
    b.f32(-1).f32(0);
    point(-8, 1, 0);
    b.f32(0);
    point(-9, 2, 0.1f);
    b.u8(0).u8(0).u8(0).f32(1).f32(1).f32(1).f32(1).f32(0).f32(0).u8(1).u8(0);
    b.u8(9).i32(10).u8(10).i64(638000000000000001);

    b.u8(7).i32(4).u8(0).i32(1).i32(1).u8(4).str(kPanel + "BlueprintPart").i32(2);
    classRecord(-11, kPanel + "BlueprintPart",
                {{"PrefabName", 1, 0},
                 {"PrefabPath", 1, 0},
                 {"Position", 4, 0},
                 {"Rotation", 0, 11},
                 {"Scale", 4, 0},
                 {"IsFrozen", 0, 1},
                 {"WireCode", 1, 0},
                 {"ThrusterForce", 0, 11},
                 {"BodyPartPositions", 4, 0, "SVector3[]"},
                 {"BodyPartEulerZs", 7, 11},
                 {"R", 0, 11},
                 {"G", 0, 11},
                 {"B", 0, 11},
                 {"Transparency", 0, 11},
                 {"Gravity", 0, 11},
                 {"Mass", 0, 11},
                 {"IsWeld", 0, 1},
                 {"IsGhost", 0, 1},
                 {"WeldIds", 3, 0},
                 {"GhostIds", 3, 0},
                 {"TimeStamp", 0, 9},
                 {"IsPlierableHidden", 0, 1},
                 {"WheelSpeed", 0, 11},
                 {"BalloonConnectTimeStamp", 0, 9},
                 {"BalloonDistance", 0, 11}});
    b.u8(10).u8(6).i32(12).str("Handhelds/Knife");
    point(-13, 0.5f, 0.25f);
    b.f32(90);
    point(-14, 1, 1);
    b.u8(0).u8(10).f32(0).u8(10).u8(10);
    for (int i = 0; i < 6; ++i) b.f32(0);
    b.u8(0).u8(0).u8(10).u8(10).i64(638000000000000002).u8(0).f32(0).i64(0).f32(0);

    b.u8(7).i32(5).u8(0).i32(1).i32(0).u8(4).str(kPanel + "BlueprintRope").i32(2);
    b.u8(4).i32(10).str(kIntList).i32(3).str("_items").str("_size").str("_version");
    b.u8(7).u8(0).u8(0).u8(8).u8(8).u8(8).u8(9).i32(15).i32(2).i32(2);
    b.u8(15).i32(15).i32(4).u8(8).i32(7).i32(9).i32(0).i32(0);
    return b.end().data();
}
}  // namespace

TEST(BlueprintStream, ReadsThePlatformsStream) {
    Blueprint bp = readBlueprint(knifeOnAPlankStream());
    ASSERT_EQ(bp.BlueprintPlanks.size(), 1u);
    const BlueprintPlank& plank = bp.BlueprintPlanks[0];
    EXPECT_EQ(plank.FinalPosition.GetV(), eng::Vec3(1, 0, 1));
    ASSERT_TRUE(plank.WeldIds);
    EXPECT_EQ(plank.WeldIds->items(), (std::vector<std::int32_t>{7, 9}));
    EXPECT_EQ(plank.WeldIds->capacity(), 4);
    EXPECT_FALSE(plank.GhostIds);
    ASSERT_EQ(bp.BlueprintParts.size(), 1u);
    EXPECT_EQ(bp.BlueprintParts[0].PrefabPath, "Handhelds/Knife");
    EXPECT_FALSE(bp.BlueprintParts[0].BodyPartPositions);
    EXPECT_TRUE(bp.BlueprintRopes && bp.BlueprintRopes->empty());
    EXPECT_FALSE(bp.BlueprintStickers);
    EXPECT_EQ(bp, knifeOnAPlank());
}

TEST(BlueprintStream, WritesWhatThePlatformWrites) {
    EXPECT_EQ(writeBlueprint(knifeOnAPlank()), knifeOnAPlankStream());
}

TEST(BlueprintStream, RoundTripsEveryRecordKind) {
    Blueprint bp = knifeOnAPlank();
    // A list read with more capacity than elements keeps both.
    bp.BlueprintPlanks[0].GhostIds = IdList::restore({0, 3, 5}, 16, 11);
    BlueprintPart stickman;
    stickman.PrefabPath = "Stickman";
    stickman.BodyPartPositions = std::vector<SVector3>{{0, 1}, {0, 2}, {0.5f, 1.5f}};
    stickman.BodyPartEulerZs = std::vector<float>{0, 90, 359.5f};
    bp.BlueprintParts.push_back(stickman);
    BlueprintPart secondKnife = bp.BlueprintParts[0];  // the same prefab path again
    secondKnife.WireCode = "A1";
    bp.BlueprintParts.push_back(secondKnife);
    BlueprintSticker sticker;
    sticker.Name = "Sticker";
    sticker.Type = 2;
    for (int i = 0; i < 8 * 8 * 4; ++i)
        sticker.TextureData.push_back(static_cast<std::uint8_t>(i * 31));
    sticker.TextureSize.SetV(8, 8);
    sticker.SortingLayerName = "Front Sticker";
    sticker.TextureFormat = "RGBA32";
    sticker.ConnectedBodyName = "Plank(Clone)";
    bp.BlueprintStickers = std::vector<BlueprintSticker>{sticker};
    bp.BlueprintSprings = std::vector<BlueprintSpring>{{5, {0, 0}, {1, 1}, 1.4f, 45, true, true}};
    BlueprintPiston piston;
    piston.WireCode = "A1";
    piston.Distance = 2;
    bp.BlueprintPistons = std::vector<BlueprintPiston>{piston};

    std::string bytes = writeBlueprint(bp);
    EXPECT_EQ(readBlueprint(bytes), bp);
    // Repeated strings are written once and referenced after.
    auto count = [&](const std::string& s) {
        std::size_t n = 0;
        for (auto at = bytes.find(s); at != std::string::npos; at = bytes.find(s, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Handhelds/Knife"), 1u);
    EXPECT_EQ(count("A1"), 1u);
}

TEST(BlueprintStream, RefusesWhatIsNotABlueprint) {
    std::string good = knifeOnAPlankStream();
    // Six null arrays, or the planks member referring back to the root itself.
    auto rootWith = [](bool cycle) {
        StreamBytes b;
        b.header().library(2, kLib).u8(5).i32(1).str(kPanel + "Blueprint").i32(6);
        for (const char* a : {"Planks", "Parts", "Ropes", "Stickers", "Springs", "Pistons"})
            b.str(std::string("Blueprint") + a);
        for (int i = 0; i < 6; ++i) b.u8(4);
        for (const char* r : {"Plank", "Part", "Rope", "Sticker", "Spring", "Piston"})
            b.str(kPanel + "Blueprint" + r + "[]").i32(2);
        b.i32(2);
        if (cycle) b.u8(9).i32(1);
        for (int i = cycle ? 1 : 0; i < 6; ++i) b.u8(10);
        return b.end().data();
    };
    const std::pair<std::string, std::string> cases[] = {
        {"unexpected end of stream", good.substr(0, good.size() / 2)},
        {"Rotation: expected Single, found Int32", knifeOnAPlankStream(8)},
        {"BlueprintPlanks: expected an array, found null", rootWith(false)},
        {"BlueprintPlanks: expected an array, found an object", rootWith(true)},
        {"found Quillmoor.WeaponData", StreamBytes()
                                           .header()
                                           .library(2, "L")
                                           .u8(5)
                                           .i32(1)
                                           .str("Quillmoor.WeaponData")
                                           .i32(0)
                                           .i32(2)
                                           .end()
                                           .data()},
    };
    for (const auto& [reason, bytes] : cases) {
        try {
            readBlueprint(bytes);
            ADD_FAILURE() << reason;
        } catch (const eng::nrbf::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
}
