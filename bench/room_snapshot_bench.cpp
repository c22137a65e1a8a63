// Capturing and rebuilding a room of 100 stickmen from the real template, as
// saving, loading and every step of undo do: the capture of every object with
// its components' fields, its JSON text, and the rebuild into the scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "core/project/project_setup.h"
#include "core/settings/settings.h"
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

void BM_CaptureRoom(benchmark::State& state) {
    Room room = stickmenRoom();
    std::size_t objects = 0;
    for (auto _ : state) {
        nlohmann::json snapshot = snapshotObjects(room.stickmen);
        objects = snapshot["objects"].size();
        benchmark::DoNotOptimize(snapshot);
    }
    state.counters["stickmen"] = static_cast<double>(objects);
}
BENCHMARK(BM_CaptureRoom)->Unit(benchmark::kMillisecond);

void BM_CaptureRoomAsText(benchmark::State& state) {
    Room room = stickmenRoom();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = snapshotObjects(room.stickmen).dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CaptureRoomAsText)->Unit(benchmark::kMillisecond);

void BM_RestoreRoom(benchmark::State& state) {
    Room room = stickmenRoom();
    nlohmann::json snapshot = snapshotObjects(room.stickmen);
    std::vector<GameObject*> current = room.stickmen;
    for (auto _ : state) {
        state.PauseTiming();
        for (GameObject* r : current) room.scene->destroyImmediate(r);
        state.ResumeTiming();
        current = buildObjects(*room.scene, snapshot);
        activateRestored(*room.scene, current);
    }
}
BENCHMARK(BM_RestoreRoom)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
