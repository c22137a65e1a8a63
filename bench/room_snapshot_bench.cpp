// Capturing and rebuilding a room of 100 stickmen from the real template, as
// every step of undo does (binary, in memory) and as saving and loading do
// (JSON): the capture of every object with its components' fields, its JSON
// and file text, the rebuild into the scene, and what a step of undo holds.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "core/history/user_action.h"
#include "core/project/project_setup.h"
#include "core/settings/settings.h"
#include "creations/rooms/room_file.h"
#include "creations/rooms/room_history.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene.h"
#include "engine/snapshot/snapshot.h"
#include "engine/templates/templates.h"
#include "engine/time/time.h"
#include "engine/util/random.h"

namespace {

using namespace eng;

constexpr int kStickmen = 100;
constexpr float kSpacing = 7;

struct Room {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    std::vector<GameObject*> stickmen;
};

Room stickmenRoom() {
    Quillmoor::applyProjectSetup();
    Quillmoor::Settings::RestoreAllDefaults();
    Time::reset();
    Random::seed(5);
    Room room;
    GameObject* floor = room.scene->createObject("Floor");
    floor->transform().setPosition(Vec2{0, -1});
    floor->addComponent<BoxCollider>()->setSize({kStickmen * kSpacing + 20, 2});
    for (int i = 0; i < kStickmen; ++i)
        room.stickmen.push_back(Templates::instantiate(*room.scene, "Stickman",
                                                       {(i - kStickmen / 2) * kSpacing, 0.3f}));
    for (int i = 0; i < 50; ++i) room.scene->frame(0.02f);
    return room;
}

std::size_t bytesOf(const Snapshot& s) {
    std::size_t n = 0;
    for (const auto& root : s.roots) n += root->size();
    return n;
}

// What every step of undo takes.
void BM_CaptureRoom(benchmark::State& state) {
    Room room = stickmenRoom();
    std::size_t bytes = 0;
    for (auto _ : state) {
        Snapshot snapshot = captureObjects(room.stickmen);
        bytes = bytesOf(snapshot);
        benchmark::DoNotOptimize(snapshot);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CaptureRoom)->Unit(benchmark::kMillisecond);

void BM_CaptureRoomAsJson(benchmark::State& state) {
    Room room = stickmenRoom();
    for (auto _ : state) {
        nlohmann::json snapshot = snapshotObjects(room.stickmen);
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(BM_CaptureRoomAsJson)->Unit(benchmark::kMillisecond);

// What saving a room file writes, short of the disk.
void BM_CaptureRoomAsFileText(benchmark::State& state) {
    Room room = stickmenRoom();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = Quillmoor::RoomFileText(snapshotObjects(room.stickmen));
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CaptureRoomAsFileText)->Unit(benchmark::kMillisecond);

template <class Form>
void restoreEachTime(benchmark::State& state, const Form& snapshot, Room& room) {
    std::vector<GameObject*> current = room.stickmen;
    for (auto _ : state) {
        state.PauseTiming();
        for (GameObject* r : current) room.scene->destroyImmediate(r);
        state.ResumeTiming();
        current = buildObjects(*room.scene, snapshot);
        activateRestored(*room.scene, current);
    }
}

// What every undo and redo takes.
void BM_RestoreRoom(benchmark::State& state) {
    Room room = stickmenRoom();
    Snapshot snapshot = captureObjects(room.stickmen);
    restoreEachTime(state, snapshot, room);
}
BENCHMARK(BM_RestoreRoom)->Unit(benchmark::kMillisecond);

// What loading a room file takes once its text is parsed.
void BM_RestoreRoomFromJson(benchmark::State& state) {
    Room room = stickmenRoom();
    nlohmann::json snapshot = snapshotObjects(room.stickmen);
    restoreEachTime(state, snapshot, room);
}
BENCHMARK(BM_RestoreRoomFromJson)->Unit(benchmark::kMillisecond);

// The room history's own bytes: its first step holds the whole room; a step
// after one stickman was moved holds that stickman alone. Time stands still
// so that nothing else changes between the steps.
void BM_UndoStep(benchmark::State& state) {
    Room room = stickmenRoom();
    Time::setTimeScale(0);
    Quillmoor::RoomHistory::ResetStatics();
    room.scene->createObject("History")->addComponent<Quillmoor::RoomHistory>();
    room.scene->frame(0.02f);
    const std::size_t first = Quillmoor::RoomHistory::MemoryInUse();
    std::size_t step = 0;
    float x = 0;
    for (auto _ : state) {
        std::size_t before = Quillmoor::RoomHistory::MemoryInUse();
        room.stickmen[0]->transform().setPosition(Vec2{x += 0.01f, 0.3f});
        Quillmoor::UserAction::Finished();
        room.scene->frame(0.02f);
        step = Quillmoor::RoomHistory::MemoryInUse() - before;
    }
    state.counters["firstStepBytes"] = static_cast<double>(first);
    state.counters["stepBytes"] = static_cast<double>(step);
    Quillmoor::RoomHistory::ResetStatics();
}
BENCHMARK(BM_UndoStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
