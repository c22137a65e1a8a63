#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/files/user_files.h"
#include "creations/blueprints/blueprint.h"

namespace Quillmoor {

inline constexpr std::string_view kBlueprintsFolder = "Blueprints";
inline constexpr std::string_view kBlueprintExtension = ".bp";

// The .bp stream of a blueprint, and back (throws eng::nrbf::FormatError).
std::string writeBlueprint(const Blueprint& blueprint);
Blueprint readBlueprint(std::string_view bytes);

std::filesystem::path blueprintsFolder();
// Saves name.bp in the blueprints folder, replacing one of that name, and
// name.png beside it when a preview is given. An empty name saves "-".
SaveResult saveBlueprint(std::string_view typedName, const Blueprint& blueprint,
                         std::optional<std::span<const std::uint8_t>> previewPng = std::nullopt);
LoadResult<Blueprint> loadBlueprint(const std::filesystem::path& file);
// Deletes name.bp and its picture; false when there was no such blueprint.
bool deleteBlueprint(std::string_view typedName);

}  // namespace Quillmoor
