#pragma once
#include <optional>
#include <string>

#include "engine/scene/fields.h"

// A wire code in a template or a dump: a text, or null for an item that is not wired.
template <>
struct eng::FieldCodec<std::optional<std::string>> {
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
