#include "app/command_line.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/failure_line.h"
#include "app/file_command.h"
#include "app/scenario.h"
#include "app/window_app.h"
#include "engine/util/clock.h"

namespace qm {
namespace {

constexpr const char* kUsage =
    "usage: quillmoor [--data-dir DIR] [--room FILE]\n"
    "       quillmoor --headless --scenario FILE [--dump OUT.json] [--screenshot OUT.png] "
    "[--data-dir DIR] [--room FILE]\n"
    "       quillmoor file dump PATH\n"
    "       quillmoor file make IN.json OUT\n";

int usage(const std::string& problem) {
    return reportFailure("quillmoor", problem + " (quillmoor --help shows the usage)");
}

// Made here, before either mode starts, so a bad folder is named as the option the user gave.
std::optional<std::string> prepareDataFolder(const std::filesystem::path& dir) {
    const std::string option = "--data-dir " + dir.string() + ": ";
    std::error_code ec;
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec))
        return option + "not a folder";
    std::filesystem::create_directories(dir, ec);
    if (ec) return option + "cannot make the folder: " + ec.message();
    return std::nullopt;
}

int runHeadless(const ScenarioRun& run) {
    eng::Clock::setDeterministic(true);
    runScenario(run);
    return 0;
}

int runGame(const std::vector<std::string>& args) {
    bool headless = false;
    ScenarioRun run;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A flag in a value's place means the value was left out.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--"))
                return std::nullopt;
            return args[++i];
        };
        if (a == "--headless") {
            headless = true;
        } else if (a == "--scenario" || a == "--dump" || a == "--screenshot" || a == "--data-dir" ||
                   a == "--room") {
            auto v = value();
            if (!v) return usage(a + " needs a value");
            if (a == "--scenario") run.scenario = *v;
            if (a == "--dump") run.dump = *v;
            if (a == "--screenshot") run.screenshot = *v;
            if (a == "--data-dir") run.dataDir = *v;
            if (a == "--room") run.room = *v;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            return usage("unknown argument \"" + a + "\"");
        }
    }
    if (headless && run.scenario.empty()) return usage("--headless needs --scenario FILE");
    if (!headless && (!run.scenario.empty() || run.dump || run.screenshot))
        return usage("--scenario, --dump and --screenshot need --headless");
    if (run.dataDir)
        if (auto problem = prepareDataFolder(*run.dataDir))
            return reportFailure("quillmoor", *problem);
    if (headless) return runHeadless(run);
    return runWindowApp({.headless = false, .dataDir = run.dataDir, .room = run.room});
}

}  // namespace

int runCommandLine(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (!args.empty() && args[0] == "file")
            return runFileCommand(std::vector<std::string>(args.begin() + 1, args.end()));
        return runGame(args);
    } catch (const std::exception& e) {
        return reportFailure("quillmoor", e.what());
    }
}

}  // namespace qm
