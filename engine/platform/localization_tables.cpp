#include "engine/platform/localization_tables.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace eng {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> sortedEntries(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

bool isTable(const fs::path& path) {
    std::error_code ec;
    return path.extension() == ".json" && fs::is_regular_file(path, ec);
}

// Where each key of a language came from, to name both tables of a clash.
using Origins = std::map<std::string, fs::path>;

bool mergeTable(const fs::path& table, std::map<std::string, std::string>& texts, Origins& origins,
                std::vector<std::string>& errors) {
    nlohmann::json j;
    try {
        std::ifstream in(table);
        j = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        errors.push_back(table.string() + ": " + e.what());
        return false;
    }
    if (!j.is_object()) {
        errors.push_back(table.string() + ": a table is an object of texts by key");
        return false;
    }
    for (auto& [key, value] : j.items()) {
        if (!value.is_string()) {
            errors.push_back(table.string() + ": the text of " + key + " is not a string");
            continue;
        }
        auto [at, added] = origins.emplace(key, table);
        if (!added) {
            errors.push_back(table.string() + ": " + key + " is already defined in " +
                             at->second.string());
            continue;
        }
        texts[key] = value.get<std::string>();
    }
    return true;
}

}  // namespace

LocalizationTables loadLocalizationTables(const fs::path& dir) {
    LocalizationTables out;
    for (const fs::path& entry : sortedEntries(dir)) {
        if (isTable(entry)) {
            out.errors.push_back(entry.string() +
                                 ": not read; a language's tables go in its own folder");
            continue;
        }
        std::error_code ec;
        if (!fs::is_directory(entry, ec)) continue;
        std::string language = entry.filename().string();
        Origins origins;
        bool read = false;
        for (const fs::path& table : sortedEntries(entry)) {
            if (isTable(table)) read |= mergeTable(table, out.texts[language], origins, out.errors);
        }
        if (read)
            out.languages.push_back(language);
        else
            out.texts.erase(language);
    }
    return out;
}

}  // namespace eng
