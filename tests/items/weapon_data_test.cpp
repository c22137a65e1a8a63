#include <gtest/gtest.h>

#include <filesystem>

#include "engine/serial/format.h"
#include "items/weapons/weapon_file.h"
#include "tests/engine/serial/stream_bytes.h"
#include "tests/temp_data_directory.h"

using namespace Quillmoor;

namespace {
const std::string kLib = "Quillmoor, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

WeaponData blaster() {
    WeaponData w;
    w.Name = "Blaster";
    w.PixelsPerUnit = 100;
    w.WeaponTextureData = std::vector<std::uint8_t>{1, 2, 3, 4};
    w.WeaponTextureSize = {1, 1};
    w.WeaponTextureFormat = "RGBA32";
    w.ProjectileTextureData = std::vector<std::uint8_t>{5, 6, 7, 8};
    w.ProjectileTextureSize = {1, 1};
    w.ProjectileTextureFormat = "RGBA32";
    w.FrontHandCoordinates = {0.5f, -0.25f};
    w.ProjectileCoordinates = {1.0f, 0.1f};
    w.FireRate = 0.1f;
    w.Projectiles = 3.9f;
    w.TrailColorA = 0.5f;
    w.IsAutomatic = true;
    w.HasTrail = true;
    return w;
}

// The root class record as the weapon file is described: text as String,
// PixelsPerUnit Int32, pictures as Byte arrays, sizes and points as classes,
// floats as Single, flags as Boolean; nested structs in place, pictures after
// the root, the second format name by reference, no case picture or sounds.
std::string blasterStream() {
    enum Kind { Text, Int, Bytes, Size, Point, Float, Flag };
    const std::vector<std::pair<const char*, Kind>> members = {{"Name", Text},
                                                               {"PixelsPerUnit", Int},
                                                               {"WeaponTextureData", Bytes},
                                                               {"WeaponTextureSize", Size},
                                                               {"WeaponTextureFormat", Text},
                                                               {"ProjectileTextureData", Bytes},
                                                               {"ProjectileTextureSize", Size},
                                                               {"ProjectileTextureFormat", Text},
                                                               {"ShellTextureData", Bytes},
                                                               {"ShellTextureSize", Size},
                                                               {"ShellTextureFormat", Text},
                                                               {"UseSound", Bytes},
                                                               {"ShellSound", Bytes},
                                                               {"FrontHandCoordinates", Point},
                                                               {"BackHandCoordinates", Point},
                                                               {"ProjectileCoordinates", Point},
                                                               {"ShellCoordinates", Point},
                                                               {"FireRate", Float},
                                                               {"Recoil", Float},
                                                               {"Inaccuracy", Float},
                                                               {"Projectiles", Float},
                                                               {"Spread", Float},
                                                               {"PushForce", Float},
                                                               {"TrailLength", Float},
                                                               {"TrailColorR", Float},
                                                               {"TrailColorG", Float},
                                                               {"TrailColorB", Float},
                                                               {"TrailColorA", Float},
                                                               {"IsAutomatic", Flag},
                                                               {"HasShells", Flag},
                                                               {"HasMuzzle", Flag},
                                                               {"HasTrail", Flag},
                                                               {"HasRicochet", Flag},
                                                               {"DoesExplode", Flag},
                                                               {"IsSticky", Flag},
                                                               {"HasDelayedRemove", Flag}};
    StreamBytes b;
    b.header().library(2, kLib);
    b.u8(5).i32(1).str("Quillmoor.WeaponData").i32(static_cast<std::int32_t>(members.size()));
    for (auto& [name, kind] : members) b.str(name);
    for (auto& [name, kind] : members) {
        const int type[] = {1, 0, 7, 4, 1, 0, 0};
        b.u8(kind == Point ? 4 : type[kind]);
    }
    for (auto& [name, kind] : members) {
        if (kind == Int) b.u8(8);
        if (kind == Bytes) b.u8(2);
        if (kind == Float) b.u8(11);
        if (kind == Flag) b.u8(1);
        if (kind == Size) b.str("Quillmoor.WeaponData+Vec2I").i32(2);
        if (kind == Point) b.str("Quillmoor.WeaponData+Vec2F").i32(2);
    }
    b.i32(2);
    b.u8(6).i32(3).str("Blaster").i32(100);
    b.u8(9).i32(4);
    b.u8(5)
        .i32(-5)
        .str("Quillmoor.WeaponData+Vec2I")
        .i32(2)
        .str("x")
        .str("y")
        .u8(0)
        .u8(0)
        .u8(8)
        .u8(8);
    b.i32(2).i32(1).i32(1);
    b.u8(6).i32(6).str("RGBA32");
    b.u8(9).i32(7).u8(1).i32(-8).i32(-5).i32(1).i32(1).u8(9).i32(6);
    b.u8(10).u8(1).i32(-10).i32(-5).i32(0).i32(0).u8(10);
    b.u8(10).u8(10);
    b.u8(5)
        .i32(-11)
        .str("Quillmoor.WeaponData+Vec2F")
        .i32(2)
        .str("x")
        .str("y")
        .u8(0)
        .u8(0)
        .u8(11)
        .u8(11);
    b.i32(2).f32(0.5f).f32(-0.25f);
    b.u8(1).i32(-12).i32(-11).f32(0).f32(0);
    b.u8(1).i32(-13).i32(-11).f32(1.0f).f32(0.1f);
    b.u8(1).i32(-14).i32(-11).f32(0).f32(0);
    for (float f : {0.1f, 0.0f, 0.0f, 3.9f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f}) b.f32(f);
    for (int flag : {1, 0, 0, 1, 0, 0, 0, 0}) b.u8(flag);
    b.u8(15).i32(4).i32(4).u8(2).bytes("\x01\x02\x03\x04");
    b.u8(15).i32(7).i32(4).u8(2).bytes("\x05\x06\x07\x08");
    return b.end().data();
}
}  // namespace

TEST(WeaponStream, ReadsTheDescribedStream) {
    WeaponData w = readWeapon(blasterStream());
    EXPECT_EQ(w.Name, "Blaster");
    EXPECT_EQ(w.ProjectileTextureFormat, "RGBA32");
    EXPECT_EQ(w.ProjectileTextureData, (std::vector<std::uint8_t>{5, 6, 7, 8}));
    EXPECT_FALSE(w.ShellTextureData);
    EXPECT_FALSE(w.ShellTextureFormat);
    EXPECT_EQ(w.FrontHandCoordinates.toVec3(), eng::Vec3(0.5f, -0.25f, 0));
    EXPECT_EQ(w, blaster());
}

TEST(WeaponStream, WritesTheSameStream) {
    EXPECT_EQ(writeWeapon(blaster()), blasterStream());
}

TEST(WeaponStream, RoundTripsFullPictures) {
    WeaponData w = blaster();
    // A 64 x 32 picture with its mipmap chain down to 1 x 1.
    std::vector<std::uint8_t> pixels;
    for (int size = 64 * 32, i = 0; size >= 1; size /= 4)
        for (int k = 0; k < size * 4; ++k) pixels.push_back(static_cast<std::uint8_t>(i++ * 7));
    w.WeaponTextureData = pixels;
    w.WeaponTextureSize = {64, 32};
    w.ShellTextureData = std::vector<std::uint8_t>{};
    w.ShellTextureFormat = "RGB24";
    EXPECT_EQ(readWeapon(writeWeapon(w)), w);
}

TEST(WeaponFile, SavesBesideItsPreviewAndLoads) {
    TempDataDirectory data("qm_weapon_file_test");
    const auto& dir = data.path();
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G'};
    ASSERT_TRUE(saveWeapon(blaster(), std::span<const std::uint8_t>(png)).ok());
    EXPECT_TRUE(std::filesystem::exists(dir / "Weapons" / "Blaster.png"));
    LoadResult<WeaponData> loaded = loadWeapon(dir / "Weapons" / "Blaster.w");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(*loaded.value, blaster());

    WeaponData escaping = blaster();
    escaping.Name = "../../evil";
    SaveResult refused = saveWeapon(escaping);
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(std::filesystem::exists(dir / "evil.w"));
}
