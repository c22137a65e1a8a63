#include "engine/platform/asset_directory.h"

#include <SDL.h>

namespace eng {
namespace {

std::filesystem::path executableDirectory() {
    char* base = SDL_GetBasePath();
    std::filesystem::path dir = base ? std::filesystem::path(base) : std::filesystem::path();
    SDL_free(base);
    return dir;
}

std::filesystem::path findAssets() {
    std::error_code ec;
    std::filesystem::path exe = executableDirectory();
    if (!exe.empty()) {
        std::filesystem::path installed = installedAssetDirectory(exe);
        if (std::filesystem::is_directory(installed / "templates", ec)) return installed;
    }
    return std::filesystem::path(QM_ASSETS_DIR);
}

}  // namespace

std::filesystem::path installedAssetDirectory(const std::filesystem::path& exeDirectory) {
    return (exeDirectory / ".." / "share" / "quillmoor" / "assets").lexically_normal();
}

const std::filesystem::path& assetDirectory() {
    static const std::filesystem::path dir = findAssets();
    return dir;
}

}  // namespace eng
