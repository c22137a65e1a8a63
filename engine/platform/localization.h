#pragma once
#include <string>
#include <vector>

#include "engine/scene/event.h"

namespace eng {

// Texts by key in each language, from the tables under assets/localization/<Language>/.
class Localization {
  public:
    static const std::vector<std::string>& languages();
    static const std::string& currentLanguage();
    // A language the tables lack is kept as asked; lookups then fall back to English.
    static void setCurrentLanguage(const std::string& language);
    // The text of a key in the current language; the key itself when missing.
    static std::string get(const std::string& key);
    // Raised after the current language changed, so shown texts can follow.
    static Event& languageChanged();
};

}  // namespace eng
