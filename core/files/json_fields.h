#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Quillmoor {

using Json = nlohmann::ordered_json;

// A JSON document that does not hold the record it should.
class JsonRecordError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Numbers as JSON: a float as the shortest decimal that reads back to the
// same float; NaN and the infinities as the strings "NaN", "Infinity", "-Infinity".
Json jsonSingle(float v);
Json jsonDouble(double v);
float singleFromJson(const Json& j, const std::string& where);
double doubleFromJson(const Json& j, const std::string& where);
std::int64_t integerFromJson(const Json& j, std::int64_t min, std::int64_t max,
                             const std::string& where);

// The members of one JSON object, taken by name; finish() refuses members
// that were never taken.
class JsonFields {
  public:
    JsonFields(const Json& object, std::string where);
    const Json& take(std::string_view name);
    std::string where(std::string_view name) const;
    void finish() const;

  private:
    const Json& object_;
    std::string where_;
    std::vector<std::string_view> taken_;
};

[[noreturn]] void failJson(const std::string& where, const std::string& expected);

}  // namespace Quillmoor
