#pragma once
#include <optional>
#include <string>

#include "engine/scene/fields.h"

namespace eng {

// A wire code in templates and dumps: a text, or null for none.
template <>
struct FieldCodec<std::optional<std::string>> {
    static json save(const std::optional<std::string>& v, const FieldWriteContext&) {
        return v ? json(*v) : json(nullptr);
    }
    static void load(std::optional<std::string>& v, const json& j, const FieldReadContext&) {
        if (j.is_null())
            v.reset();
        else if (j.is_string())
            v = j.get<std::string>();
        else
            detail::fieldTypeError("a text or null", j);
    }
};

}  // namespace eng
