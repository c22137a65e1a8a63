#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Standard base64 with padding.
std::string base64Encode(std::span<const std::uint8_t> bytes);
// Nothing when the text is not canonical base64.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace eng
