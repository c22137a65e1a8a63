#pragma once
#include <filesystem>
#include <optional>

namespace qm {

struct SessionOptions {
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
};

// Prepares the engine for a run: data folder, preferences, layers.
void prepareSession(const SessionOptions& options);
void loadMainScene();
void endSession();

}  // namespace qm
