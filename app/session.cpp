#include "app/session.h"

#include "core/files/user_files.h"
#include "core/project/project_setup.h"
#include "creations/rooms/room_file.h"
#include "engine/audio/audio_device.h"
#include "engine/platform/platform.h"
#include "engine/platform/preferences.h"
#include "engine/scene/scene_manager.h"

namespace qm {

void prepareSession(const SessionOptions& options) {
    eng::Platform::setHeadless(options.headless);
    if (options.dataDir) {
        std::filesystem::create_directories(*options.dataDir);
        eng::Platform::setDataDirectory(*options.dataDir);
    }
    Quillmoor::sweepUserFolders();
    eng::Preferences::instance().open(eng::Platform::dataDirectory() / "preferences.json");
    Quillmoor::applyProjectSetup();
}

void loadMainScene() {
    eng::SceneManager& scenes = eng::SceneManager::instance();
    scenes.load(Quillmoor::kMainSceneTemplate);
}

void openRoom(const std::filesystem::path& file) {
    eng::SceneManager& scenes = eng::SceneManager::instance();
    scenes.frame(0);
    Quillmoor::LoadRoomFile(scenes.scene(), file);
}

void endSession() {
    eng::SceneManager::instance().unload();
    eng::AudioDevice::close();
}

}  // namespace qm
