#pragma once
#include <filesystem>

namespace eng {
class Scene;
}

namespace Quillmoor {

inline constexpr const char* kRoomPictureExtension = ".png";
// Small enough to load a folder of them when the rooms panel opens.
inline constexpr int kRoomPictureWidth = 480;
inline constexpr int kRoomPictureHeight = 270;

// The preview beside a room file: the same name, ".png".
std::filesystem::path RoomPicturePath(const std::filesystem::path& roomFile);

// The capture camera draws the room as the view shows it, without the
// interface, and writes the picture beside the room file atomically. False
// when nothing is drawn in this run (no renderer) or the scene has no capture
// camera; the room file is never touched.
bool WriteRoomPicture(eng::Scene& scene, const std::filesystem::path& roomFile);

}  // namespace Quillmoor
