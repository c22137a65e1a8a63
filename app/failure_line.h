#pragma once
#include <string_view>

namespace qm {

// Writes "who: why" to stderr as exactly one line (line breaks inside `why`,
// as library messages carry, become spaces) and returns the failure exit code.
int reportFailure(std::string_view who, std::string_view why);

}  // namespace qm
