#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace eng {

// The first place two snapshots differ, as one line naming the object path,
// the component and the field with both values; empty when they are equal.
std::string snapshotDifference(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace eng
