// Twenty bombs going off together in a room of 50 stickmen and 100 crates:
// the one frame in which every blast gathers, shields, tears off, knocks out
// and pushes, beside a quiet frame of the same room, a bare Box2D step of the
// same bodies before, and one of the bodies flying as the blast left them. Shielding is on (the
// default) with no planks in the room, and with a plank wall beside every bomb, so the rays are
// paid for as well; and once with violence off, where nothing is torn off: the blasts' own work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/bare_box2d.h"
#include "core/project/project_setup.h"
#include "core/settings/settings.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/time/time.h"
#include "engine/util/random.h"
#include "items/explosives/bomb.h"

namespace {

using namespace eng;

constexpr float kStep = 0.02f;
constexpr int kStickmen = 50, kCrates = 100, kBombs = 20;
constexpr float kRoomWidth = 60;

struct Room {
    std::unique_ptr<Scene> scene;
    std::vector<Quillmoor::Bomb*> bombs;
};

void wall(Scene& scene, Vec2 at, Vec2 size, const char* tag) {
    GameObject* w = scene.createObject("Wall");
    w->tag = tag;
    w->transform().setPosition(at);
    w->addComponent<BoxCollider>()->setSize(size);
}

Room room(bool plankWalls, bool violence) {
    Quillmoor::applyProjectSetup();
    Quillmoor::Settings::RestoreAllDefaults();
    Quillmoor::Settings::Violence = violence ? 1.0f : 0.0f;
    Time::reset();
    Random::seed(7);
    Room r{std::make_unique<Scene>(), {}};
    Scene& s = *r.scene;
    wall(s, {0, -1}, {kRoomWidth + 4, 2}, "Untagged");
    wall(s, {-kRoomWidth / 2 - 1, 5}, {2, 12}, "Untagged");
    wall(s, {kRoomWidth / 2 + 1, 5}, {2, 12}, "Untagged");
    auto x = [](int i, int n) { return -kRoomWidth / 2 + 1 + (kRoomWidth - 2) * (i + 0.5f) / n; };
    for (int i = 0; i < kStickmen; ++i)
        Templates::instantiate(s, "Stickman", {x(i, kStickmen), 0.02f});
    for (int i = 0; i < kCrates; ++i)
        Templates::instantiate(s, "Environment/Box", {x(i, kCrates / 2), 0.5f + 1.05f * (i % 2)});
    for (int i = 0; i < kBombs; ++i) {
        Vec2 at{x(i, kBombs) + 0.4f, 0.25f};
        GameObject* bomb = Templates::instantiate(s, "Explosives/Bomb", at);
        r.bombs.push_back(bomb->getComponent<Quillmoor::Bomb>());
        if (plankWalls) {
            GameObject* plank = s.createObject("Plank");
            plank->tag = "Plank";
            plank->transform().setPosition(at + Vec2{0.8f, 1});
            plank->addComponent<RigidBody>()->setMass(5);
            plank->addComponent<BoxCollider>()->setSize({0.1f, 2});
        }
    }
    for (int i = 0; i < 60; ++i) s.frame(kStep);
    return r;
}

template <class Fn>
double secondsOf(Fn&& fn) {
    auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TwentyBombsInACrowdedRoom(benchmark::State& state) {
    bool plankWalls = state.range(0) != 0;
    bool violence = state.range(1) != 0;
    double blast = 0, quiet = 0, bare = 0, bareAfter = 0;
    long runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Room r = room(plankWalls, violence);
        auto twin = std::make_unique<bench::BareCopy>(*r.scene);
        state.ResumeTiming();
        quiet += secondsOf([&] { r.scene->frame(kStep); });
        bare += secondsOf([&] { twin->world().Step(kStep, 8, 3); });
        // Each blast acts on the first frame after its bomb went off.
        for (Quillmoor::Bomb* b : r.bombs) b->Use();
        blast += secondsOf([&] { r.scene->frame(kStep); });
        // Box2D alone with everything flying as the blast left it.
        state.PauseTiming();
        auto flying = std::make_unique<bench::BareCopy>(*r.scene);
        state.ResumeTiming();
        bareAfter += secondsOf([&] { flying->world().Step(kStep, 8, 3); });
        ++runs;
        state.PauseTiming();
        flying.reset();
        twin.reset();
        r.scene.reset();
        state.ResumeTiming();
    }
    state.counters["blast_frame_ms"] = blast / runs * 1e3;
    state.counters["quiet_frame_ms"] = quiet / runs * 1e3;
    state.counters["box2d_step_ms"] = bare / runs * 1e3;
    state.counters["box2d_step_after_blast_ms"] = bareAfter / runs * 1e3;
}
BENCHMARK(BM_TwentyBombsInACrowdedRoom)
    ->ArgNames({"planks", "violence"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
