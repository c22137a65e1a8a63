#include "app/command_line.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/file_command.h"
#include "app/scenario.h"
#include "app/session.h"
#include "app/window_app.h"
#include "engine/util/clock.h"

namespace qm {
namespace {

constexpr const char* kUsage =
    "usage: quillmoor [--data-dir DIR]\n"
    "       quillmoor --headless --scenario FILE [--dump OUT.json] [--screenshot OUT.png] "
    "[--data-dir DIR]\n"
    "       quillmoor file dump PATH\n"
    "       quillmoor file make IN.json OUT\n";

int usage(const std::string& problem) {
    std::fprintf(stderr, "quillmoor: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

int runHeadless(const ScenarioRun& run) {
    eng::Clock::setDeterministic(true);
    try {
        runScenario(run);
    } catch (const ScenarioError& e) {
        std::fprintf(stderr, "quillmoor: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int runCommandLine(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "file")
        return runFileCommand(std::vector<std::string>(args.begin() + 1, args.end()));

    bool headless = false;
    ScenarioRun run;
    std::optional<std::filesystem::path> dataDir;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--headless") {
            headless = true;
        } else if (a == "--scenario" || a == "--dump" || a == "--screenshot" || a == "--data-dir") {
            auto v = value(a.c_str());
            if (!v) return usage(a + " needs a value");
            if (a == "--scenario") run.scenario = *v;
            if (a == "--dump") run.dump = *v;
            if (a == "--screenshot") run.screenshot = *v;
            if (a == "--data-dir") dataDir = *v;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            return usage("unknown argument \"" + a + "\"");
        }
    }
    run.dataDir = dataDir;
    if (headless) {
        if (run.scenario.empty()) return usage("--headless needs --scenario FILE");
        return runHeadless(run);
    }
    if (!run.scenario.empty() || run.dump || run.screenshot)
        return usage("--scenario, --dump and --screenshot need --headless");
    return runWindowApp({.headless = false, .dataDir = dataDir});
}

}  // namespace qm
