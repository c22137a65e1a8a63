#include "core/files/json_fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Quillmoor {
namespace {
std::optional<double> special(const Json& j) {
    if (!j.is_string()) return std::nullopt;
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<double>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}
Json specialJson(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}
}  // namespace

void failJson(const std::string& where, const std::string& expected) {
    throw JsonRecordError((where.empty() ? std::string("the document") : where) + ": expected " +
                          expected);
}

Json jsonSingle(float v) {
    if (!std::isfinite(v)) return specialJson(v);
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, v).ptr;
    double shortest = 0;
    std::from_chars(text, end, shortest);
    // Reading a decimal as a double and then as a float could round twice.
    return static_cast<float>(shortest) == v ? shortest : static_cast<double>(v);
}

Json jsonDouble(double v) {
    if (!std::isfinite(v)) return specialJson(v);
    return v;
}

double doubleFromJson(const Json& j, const std::string& where) {
    if (j.is_number()) return j.get<double>();
    if (auto s = special(j)) return *s;
    failJson(where, "a number");
}

float singleFromJson(const Json& j, const std::string& where) {
    double d = doubleFromJson(j, where);
    if (!std::isfinite(d)) return static_cast<float>(d);
    // The shortest text of the largest float reads as a double just above it;
    // anything up to half a step past it rounds back down.
    constexpr double kMax = std::numeric_limits<float>::max();
    constexpr double kHalfStep = 0x1p103;
    if (std::fabs(d) >= kMax + kHalfStep)
        failJson(where, "a number within the range of a 32-bit float");
    if (std::fabs(d) > kMax) return d > 0 ? static_cast<float>(kMax) : -static_cast<float>(kMax);
    return static_cast<float>(d);
}

std::int64_t integerFromJson(const Json& j, std::int64_t min, std::int64_t max,
                             const std::string& where) {
    std::string expected = "an integer from " + std::to_string(min) + " to " + std::to_string(max);
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max)) failJson(where, expected);
        return static_cast<std::int64_t>(u);
    }
    if (!j.is_number_integer()) failJson(where, expected);
    auto v = j.get<std::int64_t>();
    if (v < min || v > max) failJson(where, expected);
    return v;
}

JsonFields::JsonFields(const Json& object, std::string where)
    : object_(object), where_(std::move(where)) {
    if (!object_.is_object()) failJson(where_, "an object");
}

std::string JsonFields::where(std::string_view name) const {
    return where_.empty() ? std::string(name) : where_ + "." + std::string(name);
}

const Json& JsonFields::take(std::string_view name) {
    auto it = object_.find(name);
    if (it == object_.end()) throw JsonRecordError(where(name) + ": missing");
    taken_.push_back(it.key());
    return *it;
}

void JsonFields::finish() const {
    if (taken_.size() == object_.size()) return;
    for (auto it = object_.begin(); it != object_.end(); ++it)
        if (std::find(taken_.begin(), taken_.end(), it.key()) == taken_.end())
            throw JsonRecordError(where(it.key()) + ": not a member of this record");
}

}  // namespace Quillmoor
