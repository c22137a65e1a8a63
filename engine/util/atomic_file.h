#pragma once
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace eng {

// Writes the bytes to a short hidden temporary in the target's folder, flushes
// it to the disk, renames it over the target and flushes the folder, so neither
// a crash nor a power cut leaves a torn or empty file or loses the old one.
// Throws std::runtime_error when the data cannot be written; the old file is
// then untouched and the temporary gone.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Removes the temporaries of writeFileAtomically that a killed writer left in
// the folder (not in its subfolders). A temporary that a running writer, in
// this process or another, is still filling is kept, and so is every file that
// is not one of our temporaries. Returns how many it removed.
std::size_t removeStaleTemporaries(const std::filesystem::path& folder);

}  // namespace eng
