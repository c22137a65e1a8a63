#include "engine/platform/localization.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/platform/asset_directory.h"
#include "engine/util/log.h"

namespace eng {
namespace {

struct Tables {
    std::vector<std::string> languages;
    std::map<std::string, std::map<std::string, std::string>> texts;
    std::string current = "English";
};

Tables& tables() {
    static Tables t = [] {
        Tables out;
        std::filesystem::path dir = assetDirectory() / "localization";
        std::error_code ec;
        for (auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            if (entry.path().extension() != ".json") continue;
            std::string lang = entry.path().stem().string();
            try {
                std::ifstream in(entry.path());
                auto j = nlohmann::json::parse(in);
                for (auto& [k, v] : j.items()) out.texts[lang][k] = v.get<std::string>();
                out.languages.push_back(lang);
            } catch (const std::exception& e) {
                logWarning(entry.path().string() + ": " + e.what());
            }
        }
        std::sort(out.languages.begin(), out.languages.end());
        return out;
    }();
    return t;
}

}  // namespace

const std::vector<std::string>& Localization::languages() {
    return tables().languages;
}
const std::string& Localization::currentLanguage() {
    return tables().current;
}
void Localization::setCurrentLanguage(const std::string& language) {
    if (tables().current == language) return;
    tables().current = language;
    languageChanged().raise();
}

Event& Localization::languageChanged() {
    static Event changed;
    return changed;
}

std::string Localization::get(const std::string& key) {
    Tables& t = tables();
    for (const std::string& lang : {t.current, std::string("English")}) {
        auto l = t.texts.find(lang);
        if (l == t.texts.end()) continue;
        auto k = l->second.find(key);
        if (k != l->second.end()) return k->second;
    }
    return key;
}

}  // namespace eng
