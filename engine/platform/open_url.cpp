#include <SDL.h>

#include "engine/platform/platform.h"
#include "engine/util/log.h"

namespace eng {

void Platform::openUrl(const std::string& url) {
    if (headless_) {
        logInfo("would open " + url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) logWarning("cannot open " + url + ": " + SDL_GetError());
}

}  // namespace eng
