// Any text as a room file opened into the running game: refused with its
// error or loaded, and the room runs a few frames after it; no crash, no hang.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_statics.h"
#include "app/session.h"
#include "creations/rooms/room_file.h"
#include "creations/rooms/room_state.h"
#include "engine/scene/scene_manager.h"
#include "engine/snapshot/snapshot.h"
#include "engine/time/time.h"

namespace {

eng::Scene& startGame() {
    static bool started = false;
    if (!started) {
        auto data = std::filesystem::temp_directory_path() / "qm_room_fuzz";
        qm::prepareSession({.headless = true, .dataDir = data});
        qm::loadMainScene();
        eng::SceneManager::instance().frame(1 / 60.0f);
        // The session ends before the statics the scene still refers to go.
        std::atexit(qm::endSession);
        started = true;
    }
    return eng::SceneManager::instance().scene();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::Scene& scene = startGame();
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        Quillmoor::RestoreRoom(scene, Quillmoor::ParseRoomFile(text, "fuzz.room"));
    } catch (const Quillmoor::RoomFileError&) {
        return 0;
    } catch (const eng::SnapshotError&) {
        return 0;
    }
    for (int i = 0; i < 3; ++i) eng::SceneManager::instance().frame(1 / 60.0f);
    return 0;
}
