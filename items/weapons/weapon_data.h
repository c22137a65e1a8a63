#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.h"

namespace Quillmoor {

using TextureBytes = std::optional<std::vector<std::uint8_t>>;

// One custom firearm design: three pictures (raw pixels with their mipmap
// chain), grip and muzzle points, and its firing values. A missing picture
// has no data, size (0, 0) and no format name.
struct WeaponData {
    // A picture size in pixels.
    struct Vec2I {
        std::int32_t x = 0, y = 0;
        bool operator==(const Vec2I&) const = default;

        static constexpr std::string_view kClassName = "Quillmoor.WeaponData+Vec2I";
        template <class Self, class V>
        static void fields(Self& r, V& v) {
            v("x", r.x);
            v("y", r.y);
        }
    };
    // A point in the weapon's local space.
    struct Vec2F {
        float x = 0, y = 0;
        Vec2F() = default;
        Vec2F(float x_, float y_) : x(x_), y(y_) {}
        explicit Vec2F(eng::Vec3 p) : x(p.x), y(p.y) {}
        eng::Vec3 toVec3() const { return {x, y, 0}; }
        bool operator==(const Vec2F&) const = default;

        static constexpr std::string_view kClassName = "Quillmoor.WeaponData+Vec2F";
        template <class Self, class V>
        static void fields(Self& r, V& v) {
            v("x", r.x);
            v("y", r.y);
        }
    };

    std::string Name;
    std::int32_t PixelsPerUnit = 0;
    TextureBytes WeaponTextureData;
    Vec2I WeaponTextureSize;
    std::optional<std::string> WeaponTextureFormat;
    TextureBytes ProjectileTextureData;
    Vec2I ProjectileTextureSize;
    std::optional<std::string> ProjectileTextureFormat;
    TextureBytes ShellTextureData;
    Vec2I ShellTextureSize;
    std::optional<std::string> ShellTextureFormat;
    TextureBytes UseSound;    // reserved, always none
    TextureBytes ShellSound;  // reserved, always none
    Vec2F FrontHandCoordinates;
    Vec2F BackHandCoordinates;
    Vec2F ProjectileCoordinates;
    Vec2F ShellCoordinates;
    float FireRate = 0;
    float Recoil = 0;
    float Inaccuracy = 0;
    float Projectiles = 0;
    float Spread = 0;
    float PushForce = 0;
    float TrailLength = 0;
    float TrailColorR = 0;
    float TrailColorG = 0;
    float TrailColorB = 0;
    float TrailColorA = 0;
    bool IsAutomatic = false;
    bool HasShells = false;
    bool HasMuzzle = false;
    bool HasTrail = false;
    bool HasRicochet = false;
    bool DoesExplode = false;
    bool IsSticky = false;
    bool HasDelayedRemove = false;
    bool operator==(const WeaponData&) const = default;

    static constexpr std::string_view kClassName = "Quillmoor.WeaponData";
    template <class Self, class V>
    static void fields(Self& r, V& v) {
        v("Name", r.Name);
        v("PixelsPerUnit", r.PixelsPerUnit);
        v("WeaponTextureData", r.WeaponTextureData);
        v("WeaponTextureSize", r.WeaponTextureSize);
        v("WeaponTextureFormat", r.WeaponTextureFormat);
        v("ProjectileTextureData", r.ProjectileTextureData);
        v("ProjectileTextureSize", r.ProjectileTextureSize);
        v("ProjectileTextureFormat", r.ProjectileTextureFormat);
        v("ShellTextureData", r.ShellTextureData);
        v("ShellTextureSize", r.ShellTextureSize);
        v("ShellTextureFormat", r.ShellTextureFormat);
        v("UseSound", r.UseSound);
        v("ShellSound", r.ShellSound);
        v("FrontHandCoordinates", r.FrontHandCoordinates);
        v("BackHandCoordinates", r.BackHandCoordinates);
        v("ProjectileCoordinates", r.ProjectileCoordinates);
        v("ShellCoordinates", r.ShellCoordinates);
        v("FireRate", r.FireRate);
        v("Recoil", r.Recoil);
        v("Inaccuracy", r.Inaccuracy);
        v("Projectiles", r.Projectiles);
        v("Spread", r.Spread);
        v("PushForce", r.PushForce);
        v("TrailLength", r.TrailLength);
        v("TrailColorR", r.TrailColorR);
        v("TrailColorG", r.TrailColorG);
        v("TrailColorB", r.TrailColorB);
        v("TrailColorA", r.TrailColorA);
        v("IsAutomatic", r.IsAutomatic);
        v("HasShells", r.HasShells);
        v("HasMuzzle", r.HasMuzzle);
        v("HasTrail", r.HasTrail);
        v("HasRicochet", r.HasRicochet);
        v("DoesExplode", r.DoesExplode);
        v("IsSticky", r.IsSticky);
        v("HasDelayedRemove", r.HasDelayedRemove);
    }
};

}  // namespace Quillmoor
