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

// A run of the game from preparation to its end on every way out, so a run
// that fails never leaves its scene to static destruction, after the
// registries and systems it still refers to are gone.
class Session {
  public:
    explicit Session(const SessionOptions& options) {
        try {
            prepareSession(options);
        } catch (...) {
            endSession();
            throw;
        }
    }
    ~Session() { endSession(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

}  // namespace qm
