#pragma once
#include <filesystem>
#include <string>

namespace qm {

// The content of a file the user named. Only a regular file is opened: a
// folder fails to read and a pipe or device would block or never end.
// Throws std::runtime_error with a readable reason.
std::string readInputFile(const std::filesystem::path& file);

}  // namespace qm
