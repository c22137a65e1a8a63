#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace eng {

struct Snapshot;

// The first place two snapshots differ, as one line naming the object path,
// the component and the field with both values; empty when they are equal.
std::string snapshotDifference(const nlohmann::json& a, const nlohmann::json& b);
// The same for snapshots in memory, compared in their JSON form.
std::string snapshotDifference(const Snapshot& a, const Snapshot& b);

}  // namespace eng
