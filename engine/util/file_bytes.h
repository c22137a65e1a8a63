#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace eng {

// The whole content of a file. Throws std::runtime_error with a readable
// reason when it cannot be read or is larger than maxBytes.
std::string readFileBytes(const std::filesystem::path& file,
                          std::size_t maxBytes = std::size_t{256} << 20);

}  // namespace eng
