#pragma once
#include <filesystem>

namespace eng {

// Where the game's content lives: beside an installed binary
// (BIN/../share/quillmoor/assets) when that folder exists, else the source
// tree the binary was built from, so a build runs in place without installing.
const std::filesystem::path& assetDirectory();

// The installed folder for a binary in exeDirectory, whether or not it exists.
std::filesystem::path installedAssetDirectory(const std::filesystem::path& exeDirectory);

}  // namespace eng
