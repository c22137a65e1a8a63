// 20 automatic rifles firing at their fire rate into a pile of 20 stickmen
// for 10 s of game time, against the same room with the same pile and no
// guns, so the difference is what the shooting costs: the projectiles and
// cases, their flight with continuous collision, the hits, wounds and blood.
// 0: the room alone; 1: the rifles without their cases; 2: with them; 3:
// without cases and with violence off, so no wounds bleed.
// Allocations are counted per frame, and within the shots themselves.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "core/project/project_setup.h"
#include "core/settings/settings.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/time/time.h"
#include "engine/util/random.h"
#include "items/firearms/firearm.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// Our own new takes from malloc, so handing back to free is the matching call.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace eng;

constexpr int kStickmen = 20;
constexpr int kRifles = 20;
constexpr float kStep = 0.02f;
constexpr int kFrames = 500;  // 10 s

void wall(Scene& scene, Vec2 at, Vec2 size) {
    GameObject* w = scene.createObject("Wall");
    w->layer = Layers::index("Environment");
    w->transform().setPosition(at);
    w->addComponent<BoxCollider>()->setSize(size);
}

struct Room {
    std::unique_ptr<Scene> scene;
    std::vector<Quillmoor::Firearm*> rifles;
};

// A closed room, the pile dropped at its right and settled, and the rifles
// floating at its left, pointed at the pile.
Room room(bool withRifles, bool withCases, bool violence) {
    Quillmoor::applyProjectSetup();
    Quillmoor::Settings::RestoreAllDefaults();
    Quillmoor::Settings::Violence = violence ? 1.0f : 0.0f;
    Time::reset();
    Random::seed(3);
    Room r{std::make_unique<Scene>(), {}};
    Scene& scene = *r.scene;
    wall(scene, {0, -1}, {44, 2});
    wall(scene, {-21, 13}, {2, 26});
    wall(scene, {21, 13}, {2, 26});
    wall(scene, {0, 27}, {44, 2});
    for (int i = 0; i < kStickmen; ++i)
        Templates::instantiate(scene, "Stickman", {8 + 0.3f * (i % 3), 0.3f + 2.2f * i});
    for (int i = 0; i < 150; ++i) scene.frame(kStep);
    if (withRifles)
        for (int i = 0; i < kRifles; ++i) {
            GameObject* g = Templates::instantiate(scene, "Handhelds/Firearms/Automatic Rifle",
                                                   {-8, 0.6f + 0.5f * i});
            g->getComponent<RigidBody>()->setBodyType(BodyType::Kinematic);
            g->transform().setRotation(-0.9f * (i - kRifles / 2));
            r.rifles.push_back(g->getComponent<Quillmoor::Firearm>());
            if (!withCases) r.rifles.back()->_shellTemplate = {};
        }
    scene.frame(kStep);
    return r;
}

void BM_PileUnderRifleFire(benchmark::State& state) {
    int variant = static_cast<int>(state.range(0));
    bool withRifles = variant != 0, withCases = variant == 2, violence = variant != 3;
    double seconds = 0;
    long allocations = 0, shots = 0, inShots = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Room r = room(withRifles, withCases, violence);
        state.ResumeTiming();
        long before = gAllocations.load();
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f) {
            for (Quillmoor::Firearm* rifle : r.rifles) {
                bool ready = rifle->_fireRateTimer <= 0;
                long beforeShot = gAllocations.load();
                rifle->Use();
                inShots += gAllocations.load() - beforeShot;
                shots += ready;
            }
            r.scene->frame(kStep);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += gAllocations.load() - before;
        frames += kFrames;
        state.PauseTiming();
        r.scene.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_frame"] = seconds / frames * 1e6;
    state.counters["shots"] = static_cast<double>(shots) / state.iterations();
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["allocations_per_shot"] = shots ? static_cast<double>(inShots) / shots : 0;
}
// Counts what one bullet's template costs in allocations (its time includes a
// frame of the room).
void BM_InstantiateBullet(benchmark::State& state) {
    Room r = room(false, false, true);
    long allocations = 0, made = 0;
    for (auto _ : state) {
        long before = gAllocations.load();
        GameObject* b = Templates::instantiate(
            *r.scene, "Handhelds/Firearms/Automatic Rifle Bullet", {-15, 20});
        allocations += gAllocations.load() - before;
        ++made;
        r.scene->destroy(b);
        r.scene->frame(kStep);
    }
    state.counters["allocations_per_bullet"] = static_cast<double>(allocations) / made;
}
BENCHMARK(BM_InstantiateBullet)->Iterations(200);

BENCHMARK(BM_PileUnderRifleFire)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->ArgName("variant")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
