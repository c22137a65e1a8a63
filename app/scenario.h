#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace qm {

// A step that cannot be carried out; the message is one line naming the step.
struct ScenarioError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ScenarioRun {
    std::filesystem::path scenario;
    std::optional<std::filesystem::path> dump;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> room;
};

// Runs the game headless, driven by a scenario file. Throws ScenarioError.
void runScenario(const ScenarioRun& run);

}  // namespace qm
