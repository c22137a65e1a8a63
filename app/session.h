#pragma once
#include <filesystem>
#include <optional>

namespace qm {

struct SessionOptions {
    bool headless = false;
    std::optional<std::filesystem::path> dataDir = {};
    std::optional<std::filesystem::path> room = {};  // opened in place of the scene's own room
};

// Prepares the engine for a run: data folder, preferences, layers.
void prepareSession(const SessionOptions& options);
void loadMainScene();
// Replaces the room of the loaded main scene with a room file's, after the
// scene's first frame has made its own; throws Quillmoor::RoomFileError.
void openRoom(const std::filesystem::path& file);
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
