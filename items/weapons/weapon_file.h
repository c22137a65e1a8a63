#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/files/user_files.h"
#include "items/weapons/weapon_data.h"

namespace Quillmoor {

inline constexpr std::string_view kWeaponsFolder = "Weapons";
inline constexpr std::string_view kWeaponExtension = ".w";

// The .w stream of a weapon, and back (throws eng::nrbf::FormatError).
std::string writeWeapon(const WeaponData& weapon);
WeaponData readWeapon(std::string_view bytes);

std::filesystem::path weaponsFolder();
// Saves Name.w in the weapons folder, and Name.png beside it when a preview
// (the 256 x 256 thumbnail) is given. The reserved sounds are saved as none.
SaveResult saveWeapon(const WeaponData& weapon,
                      std::optional<std::span<const std::uint8_t>> previewPng = std::nullopt);
LoadResult<WeaponData> loadWeapon(const std::filesystem::path& file);

}  // namespace Quillmoor
