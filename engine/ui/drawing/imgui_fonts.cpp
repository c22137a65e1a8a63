#include "engine/ui/drawing/imgui_fonts.h"

#include "engine/ui/drawing/font_files.h"
#include "engine/util/log.h"

namespace eng::ui {
namespace {

// Latin with its European extensions, the Russian alphabet, and the few
// symbols the interface writes (dashes, quotes, ellipsis, arrows, ×, ∞, ⚙).
const ImWchar* glyphRanges() {
    static const ImWchar ranges[] = {0x0020, 0x017F, 0x0400, 0x045F, 0x2013, 0x2014,
                                     0x2018, 0x201E, 0x2026, 0x2026, 0x2190, 0x2193,
                                     0x221E, 0x221E, 0x2699, 0x2699, 0};
    return ranges;
}

std::vector<std::pair<float, ImFont*>> bake(const std::string& file,
                                            std::initializer_list<float> sizes) {
    std::vector<std::pair<float, ImFont*>> out;
    if (file.empty()) return out;
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    for (float size : sizes)
        if (ImFont* f = ImGui::GetIO().Fonts->AddFontFromFileTTF(file.c_str(), size, &config,
                                                                 glyphRanges()))
            out.emplace_back(size, f);
    return out;
}

}  // namespace

void ImGuiFonts::load() {
    FontFiles files = findInterfaceFonts();
    regular_ = bake(files.regular, {22, 34, 52});
    bold_ = bake(files.bold, {34, 52});
    if (regular_.empty()) {
        logWarning("DejaVu Sans not found; the interface uses ImGui's own font");
        regular_.emplace_back(13.0f, ImGui::GetIO().Fonts->AddFontDefault());
    }
    if (bold_.empty()) bold_ = regular_;
}

ImFont* ImGuiFonts::pick(float pixels, bool bold) const {
    const auto& fonts = bold ? bold_ : regular_;
    for (auto& [size, font] : fonts)
        if (size >= pixels * 0.95f) return font;
    return fonts.back().second;
}

}  // namespace eng::ui
