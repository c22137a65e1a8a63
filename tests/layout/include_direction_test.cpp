// The game folders depend one way: each includes the engine, its own folder
// and the folders before it, never one after it, and never the libraries the
// engine wraps. A cycle that creeps back in fails here with file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first; app is the top and may include every game folder.
constexpr std::array<std::string_view, 9> kFolders = {
    "core", "effects", "ragdoll", "items", "construction", "creations", "tools", "control", "app"};

// Include names (lower case) that belong to the libraries only the engine may use.
constexpr std::array<std::string_view, 12> kEngineOnly = {"box2d", "sdl",   "gl/",   "gles",
                                                          "glad",  "epoxy", "khr/",  "al/",
                                                          "al.h",  "alc.h", "efx.h", "imgui"};

std::optional<std::size_t> rankOf(std::string_view folder) {
    auto it = std::find(kFolders.begin(), kFolders.end(), folder);
    if (it == kFolders.end()) return std::nullopt;
    return static_cast<std::size_t>(it - kFolders.begin());
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view firstSegment(std::string_view path) {
    return path.substr(0, path.find('/'));
}

// Why an include line of a file in `folder` runs against the direction, or
// nothing when it is fine (or is no include at all).
std::optional<std::string> includeProblem(std::string_view folder, const std::string& line) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::smatch m;
    if (!std::regex_search(line, m, include)) return std::nullopt;
    const std::string name = m[2].str();
    const std::string lowered = lower(name);
    for (std::string_view lib : kEngineOnly)
        if (lowered.starts_with(lib)) return "includes " + name + ", which only the engine may use";
    if (m[1].str() == "<") return std::nullopt;
    // A name without a folder is the including file's neighbour.
    if (name.find('/') == std::string::npos) return std::nullopt;
    const std::string_view target = firstSegment(name);
    if (target == "engine") return std::nullopt;
    const std::optional<std::size_t> mine = rankOf(folder), theirs = rankOf(target);
    if (!theirs) return "includes " + name + ", which is outside the game and the engine";
    if (mine && *theirs > *mine)
        return "includes " + name + ": " + std::string(target) + " comes after " +
               std::string(folder);
    return std::nullopt;
}

TEST(IncludeDirection, EachIncludeLineIsJudgedByTheFolderOrder) {
    struct Case {
        const char* folder;
        const char* line;
        bool fine;
    };
    const Case cases[] = {
        {"core", R"(#include "engine/scene/component.h")", true},
        {"core", R"(#include "core/settings/settings.h")", true},
        {"core", R"(#include "tools/spawning/grabber.h")", false},
        {"core", R"(#include "effects/splats.h")", false},
        {"effects", R"(#include "core/settings/settings.h")", true},
        {"effects", R"(#include "ragdoll/body_part.h")", false},
        {"ragdoll", R"(#include "effects/blood/blood.h")", true},
        {"ragdoll", R"(#include "items/handheld/handheld.h")", false},
        {"ragdoll", R"(#include "creations/posimation/posimation_file.h")", false},
        {"items", R"(#include "ragdoll/hands/hand.h")", true},
        {"tools", R"(#include "items/handheld/handheld.h")", true},
        {"tools", R"(#include "control/panel.h")", false},
        {"app", R"(#include "control/panel.h")", true},
        {"app", R"(#include "tests/support/recorder.h")", false},
        {"items", R"(#include "neighbour.h")", true},
        {"core", R"(   #  include   "tools/toolbar/main_panel.h")", false},
        {"core", R"(#include <vector>)", true},
        {"core", R"(#include <nlohmann/json.hpp>)", true},
        {"core", R"(#include <box2d/box2d.h>)", false},
        {"ragdoll", R"(#include <SDL2/SDL.h>)", false},
        {"ragdoll", R"(#include <SDL.h>)", false},
        {"effects", R"(#include <epoxy/gl.h>)", false},
        {"effects", R"(#include <GL/gl.h>)", false},
        {"items", R"(#include <AL/al.h>)", false},
        {"tools", R"(#include "imgui.h")", false},
        {"app", R"(#include <imgui.h>)", false},
        {"core", R"(// #include "tools/spawning/grabber.h" was here)", true},
        {"core", "int include = 0;", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!includeProblem(c.folder, c.line).has_value(), c.fine)
            << c.folder << ": " << c.line;
}

bool isSource(const fs::path& file) {
    static const std::array<std::string_view, 5> kExtensions = {".h", ".hpp", ".cpp", ".cc",
                                                                ".inl"};
    const std::string ext = file.extension().string();
    return std::find(kExtensions.begin(), kExtensions.end(), ext) != kExtensions.end();
}

TEST(IncludeDirection, NoGameFileIncludesAFolderAfterItsOwnOrAnEngineLibrary) {
    const fs::path root = fs::path(QM_TESTS_DIR).parent_path();
    std::vector<std::string> problems;
    bool readAny = false;
    for (std::string_view folder : kFolders) {
        const fs::path dir = root / folder;
        if (!fs::is_directory(dir)) continue;  // a folder still to come
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file() || !isSource(entry.path())) continue;
            std::ifstream in(entry.path());
            ASSERT_TRUE(in) << entry.path();
            readAny = true;
            std::string line;
            for (int number = 1; std::getline(in, line); ++number)
                if (auto problem = includeProblem(folder, line))
                    problems.push_back(fs::relative(entry.path(), root).string() + ":" +
                                       std::to_string(number) + ": " + *problem);
        }
    }
    ASSERT_TRUE(readAny) << "no game sources under " << root;
    std::string report;
    for (const std::string& p : problems) report += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << report;
}

}  // namespace
