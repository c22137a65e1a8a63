#include "creations/rooms/room_file.h"

#include <cmath>

#include "creations/rooms/room_picture.h"
#include "creations/rooms/room_state.h"
#include "engine/scene/game_object.h"
#include "engine/snapshot/snapshot.h"
#include "engine/util/atomic_file.h"
#include "engine/util/file_bytes.h"
#include "engine/util/log.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {

using json = nlohmann::json;

namespace {

constexpr const char* kFormat = "Quillmoor room";
// Objects are read back level by level on the stack; a saved room nests a
// few dozen levels, and a file nested far deeper is damaged or hostile.
constexpr int kDeepestLevel = 1000;

// JSON holds no infinities (an unbreakable joint's limit): they go as the
// texts the float fields read back. In place, as a room is large.
void makeFinite(json& j) {
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (std::isnan(d)) j = "NaN";
        if (std::isinf(d)) j = d > 0 ? "Infinity" : "-Infinity";
        return;
    }
    if (j.is_array() || j.is_object())
        for (auto& value : j) makeFinite(value);
}

// Being dragged by the pointer belongs to the pointer, as its joint does: the
// file holds every stickman let go, and the room goes on as it was.
class LetGoForTheCapture {
  public:
    explicit LetGoForTheCapture(eng::Scene& scene) {
        for (eng::GameObject* root : RoomRoots(scene))
            for (Stickman* s : root->getComponentsInChildren<Stickman>(true))
                if (s->IsGrabbedByTool) {
                    s->IsGrabbedByTool = false;
                    held_.emplace_back(s);
                }
    }
    ~LetGoForTheCapture() {
        for (const auto& s : held_)
            if (Stickman* stickman = s.get()) stickman->IsGrabbedByTool = true;
    }
    LetGoForTheCapture(const LetGoForTheCapture&) = delete;
    LetGoForTheCapture& operator=(const LetGoForTheCapture&) = delete;

  private:
    std::vector<eng::Ref<Stickman>> held_;
};

json capturedRoom(eng::Scene& scene) {
    LetGoForTheCapture letGo(scene);
    return CaptureRoom(scene);
}

}  // namespace

std::string RoomFileText(json room) {
    makeFinite(room);
    json file = {{"format", kFormat}, {"version", kRoomFileVersion}, {"room", std::move(room)}};
    std::string text = file.dump();
    text += '\n';
    return text;
}

json ParseRoomFile(const std::string& text, const std::string& fileName) {
    json file;
    try {
        // Refused at the first level too deep, before the rest is built.
        file = json::parse(text, [&](int depth, json::parse_event_t, json&) {
            if (depth > kDeepestLevel)
                throw RoomFileError(fileName + ": not a room file (nested deeper than " +
                                    std::to_string(kDeepestLevel) + " levels)");
            return true;
        });
    } catch (const json::exception&) {
        // A malformed text, and also a number past what a double holds.
        throw RoomFileError(fileName + ": not a room file (damaged or not JSON)");
    }
    if (!file.is_object() || file.value("format", json()) != kFormat)
        throw RoomFileError(fileName + ": not a room file");
    const json& version = file.value("version", json());
    if (!version.is_number_integer() || version.get<long long>() < 1)
        throw RoomFileError(fileName + ": the room file has no version");
    if (version.get<long long>() > kRoomFileVersion)
        throw RoomFileError(fileName + ": the room was saved by a newer version of the game");
    if (!file.contains("room") || !file["room"].is_object())
        throw RoomFileError(fileName + ": the room file holds no room");
    return file["room"];
}

void SaveRoomFile(eng::Scene& scene, const std::filesystem::path& file) {
    eng::writeFileAtomically(file, RoomFileText(capturedRoom(scene)));
    WriteRoomPicture(scene, file);
}

void LoadRoomFile(eng::Scene& scene, const std::filesystem::path& file) {
    std::string text;
    try {
        text = eng::readFileBytes(file);
    } catch (const std::exception& e) {
        throw RoomFileError(e.what());
    }
    json room = ParseRoomFile(text, file.string());
    std::vector<std::string> skipped;
    try {
        skipped = RestoreRoom(scene, room);
    } catch (const eng::SnapshotError& e) {
        throw RoomFileError(file.string() + ": damaged room: " + e.what());
    }
    if (!skipped.empty())
        eng::logWarning(file.string() + ": skipped " + std::to_string(skipped.size()) +
                        " things this version does not know, such as " + skipped.front());
}

}  // namespace Quillmoor
