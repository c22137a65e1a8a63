#pragma once
#include <filesystem>
#include <string_view>

namespace eng {

// Writes a temporary file beside the target and renames it over the target,
// so a crash mid-write never leaves a torn file or loses the old one.
// Throws std::runtime_error when the data cannot be written.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace eng
