#include "engine/platform/preferences_entry.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace eng::detail {

using json = nlohmann::json;

namespace {
PreferenceEntry problem(std::string why) {
    return {std::nullopt, std::move(why)};
}

PreferenceEntry readFloat(const json& v) {
    if (!v.is_number()) return problem("is not a number");
    // A number beyond float range would load as infinity and be saved as null.
    auto f = static_cast<float>(v.get<double>());
    if (!std::isfinite(f)) return problem("is beyond the range of a float");
    return {f, {}};
}

PreferenceEntry readInt(const json& v) {
    if (!v.is_number_integer()) return problem("is not a whole number");
    using limits = std::numeric_limits<int>;
    if (v.is_number_unsigned()
            ? v.get<std::uint64_t>() > std::uint64_t(limits::max())
            : v.get<std::int64_t>() < limits::min() || v.get<std::int64_t>() > limits::max())
        return problem("is beyond the range of an int");
    return {v.get<int>(), {}};
}
}  // namespace

PreferenceEntry readPreferenceEntry(const json& entry) {
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") ||
        !entry["type"].is_string())
        return problem("is not a {\"type\", \"value\"} pair");
    const std::string& type = entry["type"].get_ref<const std::string&>();
    const json& v = entry["value"];
    if (type == "float") return readFloat(v);
    if (type == "int") return readInt(v);
    if (type == "string") {
        if (!v.is_string()) return problem("is not a text");
        return {v.get<std::string>(), {}};
    }
    return problem("has an unknown type \"" + type + "\"");
}

std::optional<json> writePreferenceEntry(const PreferenceValue& value) {
    if (auto* f = std::get_if<float>(&value)) {
        if (!std::isfinite(*f)) return std::nullopt;
        return json{{"type", "float"}, {"value", *f}};
    }
    if (auto* i = std::get_if<int>(&value)) return json{{"type", "int"}, {"value", *i}};
    return json{{"type", "string"}, {"value", std::get<std::string>(value)}};
}

}  // namespace eng::detail
