#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Quillmoor {

// The outcome of saving a user file: where it went, or why it did not.
struct SaveResult {
    std::filesystem::path file;
    std::string error;
    bool ok() const { return error.empty(); }
};

// The outcome of loading a user file.
template <class T>
struct LoadResult {
    std::optional<T> value;
    std::string error;
    bool ok() const { return value.has_value(); }
};

// A folder of the per-user data folder ("Blueprints"), created if missing.
std::filesystem::path userFolder(std::string_view folder);

// The file for a typed name in a user folder: name + extension, after the name
// check. Throws std::invalid_argument with the check's message when refused.
std::filesystem::path userFilePath(std::string_view folder, std::string_view typedName,
                                   std::string_view extension);

// Writes bytes atomically; a failure becomes the result's error.
SaveResult saveUserFile(const std::filesystem::path& file, std::string_view bytes);

// Removes the unfinished saves a killed run left behind, in the data folder
// (preferences) and in each folder directly inside it (blueprints, posimations,
// weapons); run at start-up. Saves a running copy of the game is still
// writing stay. Returns how many it removed.
std::size_t sweepUserFolders();

}  // namespace Quillmoor
