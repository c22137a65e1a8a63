#include "engine/platform/preferences.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/platform.h"
#include "engine/util/atomic_file.h"
#include "engine/util/log.h"

namespace eng {

using json = nlohmann::json;

Preferences& Preferences::instance() {
    static Preferences prefs;
    return prefs;
}

void Preferences::open(std::filesystem::path file) {
    file_ = std::move(file);
    values_.clear();
    opened_ = true;
    std::ifstream in(file_);
    if (!in) return;
    try {
        json j = json::parse(in);
        for (auto& [key, v] : j.items()) {
            const json& value = v.at("value");
            std::string kind = v.at("type").get<std::string>();
            if (kind == "float")
                values_[key] = value.get<float>();
            else if (kind == "int")
                values_[key] = value.get<int>();
            else if (kind == "string")
                values_[key] = value.get<std::string>();
        }
    } catch (const std::exception& e) {
        values_.clear();
        logWarning("preferences in " + file_.string() +
                   " are unreadable, using defaults: " + e.what());
    }
}

void Preferences::ensureOpen() const {
    if (!opened_)
        const_cast<Preferences*>(this)->open(Platform::dataDirectory() / "preferences.json");
}

bool Preferences::hasKey(const std::string& key) const {
    ensureOpen();
    return values_.count(key) != 0;
}
void Preferences::deleteKey(const std::string& key) {
    ensureOpen();
    values_.erase(key);
}

float Preferences::getFloat(const std::string& key, float fallback) const {
    ensureOpen();
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    if (auto* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
    return fallback;
}
int Preferences::getInt(const std::string& key, int fallback) const {
    ensureOpen();
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}
std::string Preferences::getString(const std::string& key, const std::string& fallback) const {
    ensureOpen();
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

void Preferences::setFloat(const std::string& key, float v) {
    ensureOpen();
    values_[key] = v;
}
void Preferences::setInt(const std::string& key, int v) {
    ensureOpen();
    values_[key] = v;
}
void Preferences::setString(const std::string& key, const std::string& v) {
    ensureOpen();
    values_[key] = v;
}

void Preferences::save() {
    ensureOpen();
    json j = json::object();
    for (auto& [key, v] : values_) {
        if (auto* f = std::get_if<float>(&v))
            j[key] = {{"type", "float"}, {"value", *f}};
        else if (auto* i = std::get_if<int>(&v))
            j[key] = {{"type", "int"}, {"value", *i}};
        else
            j[key] = {{"type", "string"}, {"value", std::get<std::string>(v)}};
    }
    try {
        std::filesystem::create_directories(file_.parent_path());
        writeFileAtomically(file_, j.dump(2));
    } catch (const std::exception& e) {
        logWarning(std::string("preferences not saved: ") + e.what());
    }
}

}  // namespace eng
