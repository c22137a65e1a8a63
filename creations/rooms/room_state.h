#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace Quillmoor {

// The room is what the user made of the main scene: every root object that
// is not one of the scene template's own (the camera, the interface, the
// walls), with the settings that shape it (gravity, time scale).
std::vector<eng::GameObject*> RoomRoots(eng::Scene& scene);

nlohmann::json CaptureRoom(eng::Scene& scene);

// Replaces the room with a captured one; a capture that cannot be rebuilt
// throws eng::SnapshotError and leaves the room as it was. Returns what was
// skipped (fields or components this build does not know).
std::vector<std::string> RestoreRoom(eng::Scene& scene, const nlohmann::json& room);

// Removes every object of the room now.
void ClearRoom(eng::Scene& scene);

}  // namespace Quillmoor
