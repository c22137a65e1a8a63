#pragma once
// One stored preference and the checks it passes on loading; for the store only.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/platform/preferences.h"

namespace eng::detail {

using PreferenceValue = Preferences::Value;

// What an entry such as {"type": "float", "value": -4} holds, or why it cannot
// be used: the problem is a phrase to follow the entry's name in a warning.
struct PreferenceEntry {
    std::optional<PreferenceValue> value;
    std::string problem;
};
PreferenceEntry readPreferenceEntry(const nlohmann::json& entry);
// {"type": ..., "value": ...}; a float that is not finite has no entry.
std::optional<nlohmann::json> writePreferenceEntry(const PreferenceValue& value);

}  // namespace eng::detail
