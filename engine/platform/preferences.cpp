#include "engine/platform/preferences.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/platform.h"
#include "engine/platform/preferences_entry.h"
#include "engine/util/atomic_file.h"
#include "engine/util/log.h"

namespace eng {

using json = nlohmann::json;

namespace {
// Why a whole file is refused.
struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Unreadable(std::string("cannot be opened: ") + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw Unreadable(std::string("cannot be read: ") + std::strerror(errno));
    return text.str();
}
}  // namespace

Preferences& Preferences::instance() {
    static Preferences prefs;
    return prefs;
}

std::filesystem::path Preferences::asideFile(const std::filesystem::path& file) {
    std::filesystem::path aside = file;
    aside += ".bad";
    return aside;
}

void Preferences::open(std::filesystem::path file) {
    file_ = std::move(file);
    values_.clear();
    opened_ = true;
    refusedFileInPlace_ = false;
    read();
}

void Preferences::read() {
    std::error_code ec;
    if (std::filesystem::status(file_, ec).type() == std::filesystem::file_type::not_found)
        return;  // the first run
    try {
        readEntries(readText(file_));
    } catch (const std::exception& e) {
        values_.clear();
        refusedFileInPlace_ = true;
        bool aside = setAside();
        logWarning("preferences in " + file_.string() + " are unusable (" + e.what() +
                   "), using defaults; " +
                   (aside ? "the file is kept as " + asideFile(file_).string()
                          : std::string("the file could not be moved aside and is left as it is")));
    }
}

void Preferences::readEntries(const std::string& text) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        throw Unreadable(e.what());
    }
    if (!j.is_object()) throw Unreadable("not a table of preferences");
    for (auto& [key, entry] : j.items()) {
        detail::PreferenceEntry read = detail::readPreferenceEntry(entry);
        if (read.value)
            values_[key] = std::move(*read.value);
        else
            logWarning("preference \"" + key + "\" in " + file_.string() + " " + read.problem +
                       ", using its default");
    }
}

// An older copy set aside is replaced: the newest refused file is the one a
// user would want back.
bool Preferences::setAside() {
    std::error_code ec;
    std::filesystem::rename(file_, asideFile(file_), ec);
    if (!ec) refusedFileInPlace_ = false;
    return !ec;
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
    if (!std::isfinite(v)) {
        logWarning("preference \"" + key + "\" not changed: its new value is not a finite number");
        return;
    }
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
    if (refusedFileInPlace_ && !setAside()) {
        logWarning("preferences not saved: " + file_.string() +
                   " could not be read and would be lost");
        return;
    }
    json j = json::object();
    for (auto& [key, v] : values_)
        if (auto entry = detail::writePreferenceEntry(v)) j[key] = std::move(*entry);
    try {
        std::filesystem::create_directories(file_.parent_path());
        writeFileAtomically(file_, j.dump(2));
    } catch (const std::exception& e) {
        logWarning(std::string("preferences not saved: ") + e.what());
    }
}

}  // namespace eng
