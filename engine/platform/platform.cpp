#include "engine/platform/platform.h"

#include <SDL.h>

#include <map>
#include <stdexcept>

namespace eng {
namespace {
std::filesystem::path& dataDir() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace

const std::filesystem::path& Platform::dataDirectory() {
    auto& dir = dataDir();
    if (dir.empty()) {
        char* pref = SDL_GetPrefPath("Quillmoor", "Quillmoor");
        dir = pref ? std::filesystem::path(pref)
                   : std::filesystem::temp_directory_path() / "quillmoor";
        SDL_free(pref);
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

void Platform::setDataDirectory(std::filesystem::path dir) {
    dataDir() = std::move(dir);
}

std::string Platform::systemLanguageName() {
    static const std::map<std::string, std::string> names = {
        {"en", "English"},   {"ru", "Russian"}, {"de", "German"},     {"fr", "French"},
        {"es", "Spanish"},   {"it", "Italian"}, {"pt", "Portuguese"}, {"pl", "Polish"},
        {"uk", "Ukrainian"}, {"tr", "Turkish"}, {"ja", "Japanese"},   {"zh", "Chinese"},
        {"ko", "Korean"}};
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string result = "Unknown";
    if (locales && locales[0].language) {
        auto it = names.find(locales[0].language);
        if (it != names.end()) result = it->second;
    }
    SDL_free(locales);
    return result;
}

int Platform::refreshRate() {
    if (headless_) throw std::runtime_error("no display in a headless run");
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0) throw std::runtime_error(SDL_GetError());
    return mode.refresh_rate;
}

}  // namespace eng
