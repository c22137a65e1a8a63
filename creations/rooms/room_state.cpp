#include "creations/rooms/room_state.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/project/project_setup.h"
#include "core/settings/settings.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/snapshot/snapshot.h"
#include "engine/templates/templates.h"
#include "engine/time/time.h"

namespace Quillmoor {

using json = nlohmann::json;

namespace {

const std::set<std::string>& fixedRootNames() {
    static const std::set<std::string> names = [] {
        std::set<std::string> out;
        const json& scene = eng::Templates::node(kMainSceneTemplate);
        for (const json& root : scene.value("roots", json::array()))
            out.insert(root.value("name", "GameObject"));
        return out;
    }();
    return names;
}

}  // namespace

std::vector<eng::GameObject*> RoomRoots(eng::Scene& scene) {
    std::vector<eng::GameObject*> out;
    for (eng::GameObject* root : scene.roots())
        if (!root->destroyRequested() && !fixedRootNames().count(root->name)) out.push_back(root);
    return out;
}

RoomCapture CaptureRoomBytes(eng::Scene& scene) {
    return {eng::captureObjects(RoomRoots(scene)),
            {{"settings", {{"Gravity", Settings::Gravity.Value}}},
             {"timeScale", eng::Time::timeScale()}}};
}

json RoomJson(const RoomCapture& capture) {
    json room = eng::snapshotJson(capture.objects);
    room.update(capture.rest);
    return room;
}

json CaptureRoom(eng::Scene& scene) {
    return RoomJson(CaptureRoomBytes(scene));
}

namespace {

// Settings and time scale from a capture, which may come from a file.
void restoreRest(const json& room, eng::RestoreReport& report) {
    if (room.contains("settings") && room["settings"].is_object())
        for (auto& [name, value] : room["settings"].items()) {
            if (!Settings::HasVariable(name) || !value.is_number() ||
                !std::isfinite(value.get<double>())) {
                report.skipped.push_back("setting " + name);
                continue;
            }
            Settings::SetVariableByName(name, value.get<float>());
        }
    if (Settings::Instance) Settings::Instance->UpdateGravity();
    // A time scale from a file is held to what the options offer.
    if (room.contains("timeScale") && room["timeScale"].is_number()) {
        double scale = room["timeScale"].get<double>();
        if (std::isfinite(scale))
            eng::Time::setTimeScale(static_cast<float>(std::clamp(scale, 0.0, 10.0)));
    }
}

template <class Objects>
std::vector<std::string> replaceRoom(eng::Scene& scene, const Objects& objects, const json& rest) {
    std::vector<eng::GameObject*> old = RoomRoots(scene);
    eng::RestoreReport report;
    std::vector<eng::GameObject*> fresh = eng::buildObjects(scene, objects, &report);
    for (eng::GameObject* r : old) scene.destroyImmediate(r);
    restoreRest(rest, report);
    eng::activateRestored(scene, fresh);
    return report.skipped;
}

}  // namespace

std::vector<std::string> RestoreRoom(eng::Scene& scene, const json& room) {
    return replaceRoom(scene, room, room);
}

std::vector<std::string> RestoreRoom(eng::Scene& scene, const RoomCapture& room) {
    return replaceRoom(scene, room.objects, room.rest);
}

void ClearRoom(eng::Scene& scene) {
    for (eng::GameObject* r : RoomRoots(scene)) scene.destroyImmediate(r);
}

}  // namespace Quillmoor
