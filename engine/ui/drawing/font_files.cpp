#include "engine/ui/drawing/font_files.h"

#include <fontconfig/fontconfig.h>

namespace eng::ui {
namespace {

// The file of the family's face in that style; fontconfig's nearest other
// family does not count, so a missing font falls back to ImGui's own.
std::string match(FcConfig* config, const char* family, const char* style) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pattern, &result);
    std::string file;
    FcChar8* foundFamily = nullptr;
    FcChar8* foundFile = nullptr;
    if (found && FcPatternGetString(found, FC_FAMILY, 0, &foundFamily) == FcResultMatch &&
        std::string(reinterpret_cast<char*>(foundFamily)) == family &&
        FcPatternGetString(found, FC_FILE, 0, &foundFile) == FcResultMatch)
        file = reinterpret_cast<char*>(foundFile);
    if (found) FcPatternDestroy(found);
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace

FontFiles findInterfaceFonts() {
    FontFiles files;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return files;
    files.regular = match(config, "DejaVu Sans", "Book");
    files.bold = match(config, "DejaVu Sans", "Bold");
    FcConfigDestroy(config);
    return files;
}

}  // namespace eng::ui
