#include "creations/rooms/room_history.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/history/user_action.h"
#include "creations/rooms/room_state.h"
#include "engine/scene/fields.h"
#include "engine/snapshot/snapshot.h"
#include "engine/ui/actions.h"
#include "engine/util/log.h"
#include "engine/window/input.h"

namespace Quillmoor {

using json = nlohmann::json;

namespace {

// One step: each root of the room as the bytes of its snapshot, shared with
// the step before where the root did not change, and the room's settings.
struct Step {
    std::vector<std::shared_ptr<const std::string>> roots;
    std::string rest;
    std::size_t ownBytes = 0;  // what this step alone holds
};

struct History {
    std::deque<Step> steps;
    std::size_t current = 0;  // the step the room is at
    std::size_t bytes = 0;
};

History& history() {
    static History h;
    return h;
}

// The root of the step before with the same bytes: at the same place, or
// elsewhere when roots before it came or went.
std::shared_ptr<const std::string> sameRoot(const std::string& bytes, std::size_t i,
                                            const Step& before) {
    if (i < before.roots.size() && *before.roots[i] == bytes) return before.roots[i];
    for (const auto& root : before.roots)
        if (root->size() == bytes.size() && *root == bytes) return root;
    return nullptr;
}

Step makeStep(RoomCapture room, const Step* before) {
    Step step;
    for (std::size_t i = 0; i < room.objects.roots.size(); ++i) {
        auto& root = room.objects.roots[i];
        if (auto shared = before ? sameRoot(*root, i, *before) : nullptr) {
            step.roots.push_back(std::move(shared));
            continue;
        }
        step.ownBytes += root->size();
        step.roots.push_back(std::move(root));
    }
    step.rest = room.rest.dump();
    step.ownBytes += step.rest.size();
    return step;
}

RoomCapture roomOf(const Step& step) {
    return {eng::Snapshot{step.roots}, json::parse(step.rest)};
}

bool ctrlHeld(const eng::InputState& in) {
    using eng::Key;
    for (Key k : {Key::LeftControl, Key::RightControl})
        if (in.key(k) || in.keyDown(k)) return true;
    return false;
}
bool shiftHeld(const eng::InputState& in) {
    using eng::Key;
    for (Key k : {Key::LeftShift, Key::RightShift})
        if (in.key(k) || in.keyDown(k)) return true;
    return false;
}

}  // namespace

QM_COMPONENT_TYPE(RoomHistory, eng::ExecutionOrder::Default, );
QM_UI_ACTIONS(RoomHistory, {"Undo", &RoomHistory::Undo}, {"Redo", &RoomHistory::Redo});

void RoomHistory::onEnabled() {
    Instance = this;
    UserAction::OnFinished.add(this, [this] { _actionPending = true; });
}

void RoomHistory::onDisabled() {
    UserAction::OnFinished.remove(this);
    if (Instance == this) Instance = nullptr;
}

// Steps are taken at the start of the frame after an action, once what it
// destroyed is gone.
void RoomHistory::onUpdate() {
    if (!_begun) {
        // The scene's first room, or the room after a restart, which is a step of its own.
        _begun = true;
        record();
    }
    if (_actionPending) {
        _actionPending = false;
        record();
    }
    const eng::InputState& in = eng::InputState::instance();
    if (!ctrlHeld(in)) return;
    if (in.keyDown(eng::Key::Y) || (in.keyDown(eng::Key::Z) && shiftHeld(in)))
        Redo();
    else if (in.keyDown(eng::Key::Z))
        Undo();
}

void RoomHistory::record() {
    History& h = history();
    Step* before = h.steps.empty() ? nullptr : &h.steps[h.current];
    Step step = makeStep(CaptureRoomBytes(scene()), before);
    // A new step drops the ones undone.
    while (!h.steps.empty() && h.steps.size() > h.current + 1) {
        h.bytes -= h.steps.back().ownBytes;
        h.steps.pop_back();
    }
    h.bytes += step.ownBytes;
    h.steps.push_back(std::move(step));
    h.current = h.steps.size() - 1;
    while (h.bytes > kMemoryLimit && h.steps.size() > 1) {
        // What the oldest shared with the next, the next now holds alone.
        const Step& oldest = h.steps.front();
        Step& next = h.steps[1];
        for (const auto& root : next.roots)
            if (std::find(oldest.roots.begin(), oldest.roots.end(), root) != oldest.roots.end()) {
                next.ownBytes += root->size();
                h.bytes += root->size();
            }
        h.bytes -= h.steps.front().ownBytes;
        h.steps.pop_front();
        --h.current;
    }
}

void RoomHistory::restoreCurrent() {
    try {
        RestoreRoom(scene(), roomOf(history().steps[history().current]));
    } catch (const std::exception& e) {
        eng::logWarning(std::string("cannot go back to that room: ") + e.what());
    }
}

void RoomHistory::Undo() {
    // An action not yet taken as a step is taken first, so it is what goes.
    if (_actionPending) {
        _actionPending = false;
        record();
    }
    if (!CanUndo()) return;
    --history().current;
    restoreCurrent();
}

void RoomHistory::Redo() {
    if (!CanRedo()) return;
    ++history().current;
    restoreCurrent();
}

bool RoomHistory::CanUndo() {
    return history().current > 0;
}
bool RoomHistory::CanRedo() {
    return history().current + 1 < history().steps.size();
}
std::size_t RoomHistory::StepCount() {
    return history().steps.size();
}
std::size_t RoomHistory::MemoryInUse() {
    return history().bytes;
}
void RoomHistory::ResetStatics() {
    history() = History{};
    Instance = nullptr;
}

}  // namespace Quillmoor
