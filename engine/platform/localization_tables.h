#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace eng {

// The texts of every language, merged from the tables in its folder
// (<dir>/<Language>/*.json), so generated and hand-written tables sit side by side.
struct LocalizationTables {
    std::vector<std::string> languages;  // sorted; those with at least one table read
    std::map<std::string, std::map<std::string, std::string>> texts;  // language, key
    // One line each: an unreadable table, a text that is not a string, a table
    // outside a language folder, a key two tables of a language both define
    // (the table first by name keeps it).
    std::vector<std::string> errors;
};

LocalizationTables loadLocalizationTables(const std::filesystem::path& dir);

}  // namespace eng
