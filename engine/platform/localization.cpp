#include "engine/platform/localization.h"

#include "engine/platform/asset_directory.h"
#include "engine/platform/localization_tables.h"
#include "engine/util/log.h"

namespace eng {
namespace {

struct Tables {
    LocalizationTables loaded;
    std::string current = "English";
};

Tables& tables() {
    static Tables t = [] {
        Tables out;
        out.loaded = loadLocalizationTables(assetDirectory() / "localization");
        for (const std::string& error : out.loaded.errors) logError(error);
        return out;
    }();
    return t;
}

}  // namespace

const std::vector<std::string>& Localization::languages() {
    return tables().loaded.languages;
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
        auto l = t.loaded.texts.find(lang);
        if (l == t.loaded.texts.end()) continue;
        auto k = l->second.find(key);
        if (k != l->second.end()) return k->second;
    }
    return key;
}

}  // namespace eng
