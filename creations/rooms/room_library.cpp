#include "creations/rooms/room_library.h"

#include <algorithm>
#include <system_error>

#include "core/files/user_files.h"
#include "creations/rooms/room_file.h"
#include "creations/rooms/room_picture.h"
#include "engine/util/atomic_file_temporary.h"

namespace Quillmoor {

std::filesystem::path RoomsFolder() {
    return userFolder(kRoomsFolder);
}

std::vector<std::string> SavedRoomNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(RoomsFolder(), error)) {
        const std::filesystem::path& file = entry.path();
        std::string name = file.filename().string();
        if (file.extension() == kRoomFileExtension && !eng::isAtomicTemporaryName(name) &&
            entry.is_regular_file(error))
            names.push_back(file.stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::filesystem::path RoomFileFor(std::string_view typedName) {
    return userFilePath(kRoomsFolder, typedName, kRoomFileExtension);
}

std::string DeleteRoom(std::string_view name) {
    std::filesystem::path file;
    try {
        file = RoomFileFor(name);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    std::error_code error;
    // The picture first: a room left without one only shows an empty tile.
    std::filesystem::remove(RoomPicturePath(file), error);
    if (error)
        return "Cannot delete the picture of \"" + std::string(name) + "\": " + error.message();
    if (!std::filesystem::remove(file, error) && !error)
        return "There is no room \"" + std::string(name) + "\".";
    if (error) return "Cannot delete \"" + std::string(name) + "\": " + error.message();
    return {};
}

}  // namespace Quillmoor
