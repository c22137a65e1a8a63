#pragma once
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>

#include "core/files/json_fields.h"
#include "core/files/record_traits.h"
#include "engine/util/base64.h"

// Records to and from JSON through their one list of fields: members in
// order, lists as arrays of their valid elements, maps as arrays of
// {"key", "value"} in ascending key order, byte arrays as base64, null as null.
namespace Quillmoor {

namespace detail {

// Ascending, with NaN first as the platform orders floats.
template <class K>
bool keyLess(const K& a, const K& b) {
    if constexpr (std::is_floating_point_v<K>)
        if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && !std::isnan(b);
    return a < b;
}

template <class T>
Json toJson(const T& v);

template <Record R>
Json fieldsToJson(const R& r) {
    Json out = Json::object();
    auto visit = [&out](std::string_view name, const auto& field) {
        out[std::string(name)] = toJson(field);
    };
    R::fields(r, visit);
    return out;
}

template <class T>
Json toJson(const T& v) {
    if constexpr (IsOptional<T>::value) {
        return v ? toJson(*v) : Json(nullptr);
    } else if constexpr (std::is_same_v<T, bool>) {
        return v;
    } else if constexpr (std::is_same_v<T, float>) {
        return jsonSingle(v);
    } else if constexpr (std::is_same_v<T, double>) {
        return jsonDouble(v);
    } else if constexpr (std::is_integral_v<T> || std::is_same_v<T, std::string>) {
        return v;
    } else if constexpr (Record<T>) {
        return fieldsToJson(v);
    } else if constexpr (kIsBytes<T>) {
        return eng::base64Encode(v);
    } else if constexpr (IsVector<T>::value || IsNetList<T>::value) {
        Json out = Json::array();
        for (const auto& e : v) out.push_back(toJson(e));
        return out;
    } else if constexpr (IsNetDictionary<T>::value) {
        using Entry = typename T::Entry;
        std::vector<std::pair<typename Entry::first_type, const typename Entry::second_type*>>
            sorted;
        v.forEach([&](const auto& key, const auto& value) { sorted.emplace_back(key, &value); });
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto& a, const auto& b) { return keyLess(a.first, b.first); });
        Json out = Json::array();
        for (const auto& [key, value] : sorted) {
            Json pair = Json::object();
            pair["key"] = toJson(key);
            pair["value"] = toJson(*value);
            out.push_back(std::move(pair));
        }
        return out;
    }
}

template <class T>
T fromJson(const Json& j, const std::string& where);

template <Record R>
R fieldsFromJson(const Json& j, const std::string& where) {
    JsonFields in(j, where);
    R r{};
    auto visit = [&in](std::string_view name, auto& field) {
        field = fromJson<std::decay_t<decltype(field)>>(in.take(name), in.where(name));
    };
    R::fields(r, visit);
    in.finish();
    return r;
}

inline const Json& jsonArray(const Json& j, const std::string& where) {
    if (!j.is_array()) failJson(where, "an array");
    return j;
}

template <class T>
T fromJson(const Json& j, const std::string& where) {
    if constexpr (IsOptional<T>::value) {
        if (j.is_null()) return std::nullopt;
        return fromJson<typename T::value_type>(j, where);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) failJson(where, "true or false");
        return j.get<bool>();
    } else if constexpr (std::is_same_v<T, float>) {
        return singleFromJson(j, where);
    } else if constexpr (std::is_same_v<T, double>) {
        return doubleFromJson(j, where);
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(integerFromJson(j, std::numeric_limits<T>::min(),
                                              std::numeric_limits<T>::max(), where));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) failJson(where, "a string");
        return j.get<std::string>();
    } else if constexpr (Record<T>) {
        return fieldsFromJson<T>(j, where);
    } else if constexpr (kIsBytes<T>) {
        if (!j.is_string()) failJson(where, "base64 text");
        auto bytes = eng::base64Decode(j.get_ref<const std::string&>());
        if (!bytes) failJson(where, "base64 text");
        return std::move(*bytes);
    } else if constexpr (IsVector<T>::value || IsNetList<T>::value) {
        using E = typename T::value_type;
        T out;
        std::size_t i = 0;
        for (const Json& e : jsonArray(j, where)) {
            E value = fromJson<E>(e, where + "[" + std::to_string(i++) + "]");
            if constexpr (IsNetList<T>::value)
                out.Add(std::move(value));
            else
                out.push_back(std::move(value));
        }
        return out;
    } else if constexpr (IsNetDictionary<T>::value) {
        using K = typename T::Entry::first_type;
        using V = typename T::Entry::second_type;
        std::vector<std::pair<K, V>> entries;
        std::size_t i = 0;
        for (const Json& e : jsonArray(j, where)) {
            std::string at = where + "[" + std::to_string(i++) + "]";
            JsonFields pair(e, at);
            K key = fromJson<K>(pair.take("key"), pair.where("key"));
            V value = fromJson<V>(pair.take("value"), pair.where("value"));
            pair.finish();
            entries.emplace_back(std::move(key), std::move(value));
        }
        // Inserted in ascending key order, as a sorted map is built.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return keyLess(a.first, b.first); });
        T out;
        for (auto& [key, value] : entries) {
            if (out.ContainsKey(key)) failJson(where, "each key once");
            out.Add(std::move(key), std::move(value));
        }
        return out;
    }
}

}  // namespace detail

template <Record R>
Json recordToJson(const R& r) {
    return detail::fieldsToJson(r);
}

// Throws JsonRecordError naming the member at fault.
template <Record R>
R recordFromJson(const Json& j) {
    return detail::fieldsFromJson<R>(j, "");
}

}  // namespace Quillmoor
