/*
 * Walks two JSON snapshots in step, depth first, and puts the first difference it meets into one
 * line of text. For each pair of objects compareObjects checks their own values, hands the
 * components to compareComponents and then calls itself for the children. An empty string from a
 * helper means no difference, and the first text that is not empty goes straight up to the caller.
 * Snapshots in memory are turned into JSON first and take the same path.
 */
#include "engine/snapshot/snapshot_difference.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/snapshot/snapshot.h"

namespace eng {

using json = nlohmann::json;

namespace {

// Cuts a long value to 80 bytes: its first 77 and three dots.
std::string shown(const json& v) {
    std::string s = v.dump();
    return s.size() > 80 ? s.substr(0, 77) + "..." : s;
}

// Equal as floats: a value that went through a unit conversion (radians and
// degrees) comes back within the last bits of its float.
bool same(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) {
        double x = a.get<double>(), y = b.get<double>();
        // NaN is not equal to itself, so without the second test an unchanged NaN would be
        // reported as a difference.
        if (x == y || (std::isnan(x) && std::isnan(y))) return true;
        // The fixed part serves values near zero, the other grows with their size. At 90 the
        // allowance is about 0.0009, so 90 and 90.0005 are the same, while 90 and 90.001 are not.
        return std::abs(x - y) <= 1e-6 + 1e-5 * std::max(std::abs(x), std::abs(y));
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        // The sizes are equal here, so finding every key of a in b also rules out a key that b
        // alone has.
        for (auto& [k, v] : a.items())
            if (!b.contains(k) || !same(v, b[k])) return false;
        return true;
    }
    return a == b;
}

std::string differ(const std::string& where, const json& a, const json& b) {
    return where + ": " + shown(a) + " then " + shown(b);
}

std::string compareComponents(const std::string& path, const json& a, const json& b) {
    if (a.size() != b.size())
        return differ(path + ": the number of components", json(a.size()), json(b.size()));
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::string type = a[i].value("type", "?");
        std::string at = path + ": " + type;
        if (a[i].value("type", "") != b[i].value("type", ""))
            return differ(path + ": component " + std::to_string(i), a[i]["type"], b[i]["type"]);
        for (const char* key : {"enabled", "started"})
            if (a[i].value(key, true) != b[i].value(key, true))
                return differ(at + " " + key, a[i][key], b[i][key]);
        const json& fa = a[i]["fields"];
        const json& fb = b[i]["fields"];
        for (auto& [name, value] : fa.items()) {
            if (!fb.contains(name)) return at + "." + name + ": missing the second time";
            if (!same(value, fb[name])) return differ(at + "." + name, value, fb[name]);
        }
        // The loop above walks the names in fa only, so a field that fb alone has is found here.
        for (auto& [name, value] : fb.items())
            if (!fa.contains(name)) return at + "." + name + ": missing the first time";
    }
    return {};
}

std::string compareObjects(const std::string& parent, const json& a, const json& b) {
    // Must come first, as the loop below uses one index for both lists.
    if (a.size() != b.size())
        return differ((parent.empty() ? "/" : parent) + ": the number of objects", json(a.size()),
                      json(b.size()));
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Roots have an empty parent, so paths come out as /Room and /Room/Door.
        std::string path = parent + "/" + a[i].value("name", "?");
        for (const char* key : {"name", "tag", "layer", "active", "position", "rotation", "scale"})
            if (!same(a[i].value(key, json()), b[i].value(key, json())))
                return differ(path + ": " + key, a[i].value(key, json()), b[i].value(key, json()));
        std::string d = compareComponents(path, a[i]["components"], b[i]["components"]);
        if (d.empty()) d = compareObjects(path, a[i]["children"], b[i]["children"]);
        if (!d.empty()) return d;
    }
    return {};
}

}  // namespace

std::string snapshotDifference(const json& a, const json& b) {
    std::string d =
        compareObjects("", a.value("objects", json::array()), b.value("objects", json::array()));
    if (!d.empty()) return d;
    for (auto& [key, value] : a.items())
        if (key != "objects" && !same(value, b.value(key, json())))
            return differ(key, value, b[key]);
    return {};
}

std::string snapshotDifference(const Snapshot& a, const Snapshot& b) {
    return snapshotDifference(snapshotJson(a), snapshotJson(b));
}

}  // namespace eng
