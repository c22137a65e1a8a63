// Stickmen standing side by side in the room (50 fill it; for more its floor
// is made longer), run through the whole game loop (every component, pose
// following, sensors, animators, contacts; no drawing) and, in the same run,
// as a bare Box2D world of the same bodies, shapes and joints whose bodies are
// turned back toward their standing angles each step the plainest way.
// Reports both per frame and their ratio.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "app/session.h"
#include "bench/bare_box2d.h"
#include "bench/main_scene.h"
#include "bench/measure.h"
#include "core/services/spawning.h"
#include "core/settings/settings.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/util/random.h"
#include "ragdoll/body_part.h"
#include "ragdoll/stickman.h"

namespace {

using namespace eng;

constexpr float kSpacing = 0.8f;
constexpr float kStep = 0.02f;  // one physics step a frame
constexpr int kFramesPerRun = 300;

// The room's floor, long enough for `stickmen` side by side.
float floorLength(int stickmen) {
    return std::max(44.0f, stickmen * kSpacing + 4);
}

// The main scene's floor made `length` long, its walls moved to its ends.
void lengthenRoom(float length) {
    Scene& scene = SceneManager::instance().scene();
    scene.find("/Room/Floor")->getComponent<BoxCollider>()->setSize({length, 2});
    float wall = length / 2 - 1;
    scene.find("/Room/Left Wall")->transform().setPosition(Vec2{-wall, 0});
    scene.find("/Room/Right Wall")->transform().setPosition(Vec2{wall, 0});
}

// The game with its main scene and the stickmen standing still after settling.
std::vector<Quillmoor::Stickman*> gameWithStandingStickmen(int count) {
    bench::startMainScene("qm_standing_bench");
    lengthenRoom(floorLength(count));
    std::vector<Quillmoor::Stickman*> out;
    for (int i = 0; i < count; ++i) {
        float x = (i - (count - 1) / 2.0f) * kSpacing;
        out.push_back(
            Quillmoor::SpawnWithStamp("Stickman", {x, 0.02f})->getComponent<Quillmoor::Stickman>());
    }
    for (int i = 0; i < 150; ++i) SceneManager::instance().frame(kStep);
    return out;
}

struct RawWorld {
    std::unique_ptr<bench::BareCopy> copy;
    std::vector<std::pair<b2Body*, float>> poses;  // body, standing angle
};

// The same room, bodies, masses, shapes and joints as the engine holds now,
// each stickman part to be kept at the angle it stands at.
RawWorld rawCopy(const std::vector<Quillmoor::Stickman*>& stickmen) {
    b2World& engine = PhysicsWorld::of(SceneManager::instance().scene()).impl().world;
    std::map<const RigidBody*, const b2Body*> engineBodies;
    for (b2Body* b = engine.GetBodyList(); b; b = b->GetNext())
        engineBodies[reinterpret_cast<const RigidBody*>(b->GetUserData().pointer)] = b;
    RawWorld raw{std::make_unique<bench::BareCopy>(SceneManager::instance().scene()), {}};
    for (Quillmoor::Stickman* s : stickmen)
        for (const auto& part : s->AllBodyParts) {
            b2Body* clone = raw.copy->cloneOf(*engineBodies.at(part->RigidBody.get()));
            raw.poses.push_back({clone, clone->GetAngle()});
        }
    return raw;
}

// The plainest pose keeping: half the way back to the standing angle each step.
void keepPoses(RawWorld& raw) {
    for (auto& [body, angle] : raw.poses) {
        float error = std::remainder(angle - body->GetAngle(), 2 * kPi);
        body->SetAngularVelocity(0.5f * error / kStep);
    }
}

void BM_StandingStickmenGameLoopVersusBox2D(benchmark::State& state) {
    auto stickmen = gameWithStandingStickmen(static_cast<int>(state.range(0)));
    RawWorld raw = rawCopy(stickmen);
    double gameSeconds = 0, rawSeconds = 0;
    long frames = 0;
    for (auto _ : state) {
        // Alternate in blocks so both see the same machine conditions.
        for (int done = 0; done < kFramesPerRun; done += 10) {
            QM_COUNT_FROM_HERE;
            gameSeconds += bench::secondsOf([&] {
                for (int i = 0; i < 10; ++i) SceneManager::instance().frame(kStep);
            });
            QM_COUNT_UNTIL_HERE;
            rawSeconds += bench::secondsOf([&] {
                for (int i = 0; i < 10; ++i) {
                    keepPoses(raw);
                    raw.copy->world().Step(kStep, 8, 3);
                }
            });
        }
        frames += kFramesPerRun;
    }
    int standing = 0;
    for (Quillmoor::Stickman* s : stickmen)
        standing += s->Head->transform().position().y > 1.5f ? 1 : 0;
    state.counters["game_us_per_frame"] = gameSeconds / frames * 1e6;
    state.counters["box2d_us_per_frame"] = rawSeconds / frames * 1e6;
    state.counters["game_over_box2d"] = gameSeconds / rawSeconds;
    state.counters["still_standing"] = standing;
    qm::endSession();
}
BENCHMARK(BM_StandingStickmenGameLoopVersusBox2D)
    ->ArgName("stickmen")
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
