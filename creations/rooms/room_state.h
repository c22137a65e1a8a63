#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/snapshot/snapshot.h"

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace Quillmoor {

// The room is what the user made of the main scene: every root object that
// is not one of the scene template's own (the camera, the interface, the
// walls), with the settings that shape it (gravity, time scale).
std::vector<eng::GameObject*> RoomRoots(eng::Scene& scene);

// The room in memory, as undo keeps it: the objects as a binary snapshot, the
// settings ({"settings": ..., "timeScale": ...}) as JSON.
struct RoomCapture {
    eng::Snapshot objects;
    nlohmann::json rest;
};

RoomCapture CaptureRoomBytes(eng::Scene& scene);
// The room as room files hold it.
nlohmann::json CaptureRoom(eng::Scene& scene);
nlohmann::json RoomJson(const RoomCapture& capture);

// Replaces the room with a captured one; a capture that cannot be rebuilt
// throws eng::SnapshotError and leaves the room as it was. Returns what was
// skipped (fields or components this build does not know).
std::vector<std::string> RestoreRoom(eng::Scene& scene, const nlohmann::json& room);
std::vector<std::string> RestoreRoom(eng::Scene& scene, const RoomCapture& room);

// Removes every object of the room now.
void ClearRoom(eng::Scene& scene);

}  // namespace Quillmoor
