#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace eng {
class Scene;
}

namespace Quillmoor {

// A room file that cannot be read or rebuilt; the message is one line naming the file.
struct RoomFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Room files are JSON: a format name, a version, and the captured room. A
// file of an older version loads: what it does not know is skipped with one
// warning, and what it lacks keeps its default.
inline constexpr int kRoomFileVersion = 1;
inline constexpr const char* kRoomFileExtension = ".room";
inline constexpr const char* kRoomsFolder = "Rooms";

// Writes the room of the scene atomically, then its picture beside it (see
// WriteRoomPicture) when this run draws. What the pointer holds is left out.
void SaveRoomFile(eng::Scene& scene, const std::filesystem::path& file);
// Replaces the room of the scene with the file's; a damaged file throws
// RoomFileError and changes nothing.
void LoadRoomFile(eng::Scene& scene, const std::filesystem::path& file);

// The file's text as a room, checked; throws RoomFileError.
nlohmann::json ParseRoomFile(const std::string& text, const std::string& fileName);
// Taken by value: a room captured for saving is moved in, not copied.
std::string RoomFileText(nlohmann::json room);

}  // namespace Quillmoor
