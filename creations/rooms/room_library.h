#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmoor {

// The rooms folder of the data folder, created if missing.
std::filesystem::path RoomsFolder();

// The names of the saved rooms, in alphabetical order; the atomic writer's
// hidden temporaries are not rooms.
std::vector<std::string> SavedRoomNames();

// The room file for a typed name; throws std::invalid_argument with the name
// check's message when the name is refused.
std::filesystem::path RoomFileFor(std::string_view typedName);

// Removes a saved room and its picture. Returns why it could not, or nothing.
std::string DeleteRoom(std::string_view name);

}  // namespace Quillmoor
