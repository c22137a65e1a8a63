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
#include "bench/main_scene.h"
#include "bench/measure.h"
#include "core/services/spawning.h"
#include "core/settings/settings.h"
#include "engine/physics/box2d/world_impl.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/hinge_joint.h"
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

// The shapes the engine made for a collider, copied into `body`.
void addShapes(b2Body* body, b2Body& engineBody, const Collider& c, int16 group) {
    for (b2Fixture* f = engineBody.GetFixtureList(); f; f = f->GetNext()) {
        if (reinterpret_cast<const Collider*>(f->GetUserData().pointer) != &c) continue;
        b2FixtureDef fd;
        fd.shape = f->GetShape();
        fd.friction = f->GetFriction();
        fd.restitution = f->GetRestitution();
        fd.density = 1;
        fd.filter.groupIndex = group;
        body->CreateFixture(&fd);
    }
}

// The engine's Box2D body of each rigid body.
std::map<const RigidBody*, b2Body*> engineBodies() {
    std::map<const RigidBody*, b2Body*> out;
    b2World& engine = PhysicsWorld::of(SceneManager::instance().scene()).impl().world;
    for (b2Body* b = engine.GetBodyList(); b; b = b->GetNext())
        out[reinterpret_cast<const RigidBody*>(b->GetUserData().pointer)] = b;
    return out;
}

struct RawWorld {
    std::unique_ptr<b2World> world;
    std::vector<std::pair<b2Body*, float>> poses;  // body, standing angle
};

// The same room, bodies, masses, shapes and joints as the engine holds now.
RawWorld rawCopy(const std::vector<Quillmoor::Stickman*>& stickmen) {
    RawWorld raw;
    raw.world = std::make_unique<b2World>(b2Vec2(0, -10));
    b2BodyDef groundDef;
    b2Body* ground = raw.world->CreateBody(&groundDef);
    b2PolygonShape floor, left, right;
    float half = floorLength(static_cast<int>(stickmen.size())) / 2;
    floor.SetAsBox(half, 1, b2Vec2(0, -1), 0);
    left.SetAsBox(1, 13, b2Vec2(-(half - 1), 13), 0);
    right.SetAsBox(1, 13, b2Vec2(half - 1, 13), 0);
    for (b2PolygonShape* wall : {&floor, &left, &right}) ground->CreateFixture(wall, 0);
    auto engine = engineBodies();
    int16 group = 0;
    for (Quillmoor::Stickman* s : stickmen) {
        --group;  // a stickman's own parts pass through each other
        std::map<const RigidBody*, b2Body*> bodies;
        for (const auto& part : s->AllBodyParts) {
            RigidBody& rb = *part->RigidBody;
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(rb.position().x, rb.position().y);
            def.angle = rb.rotation() * kDeg2Rad;
            def.angularDamping = rb.angularDrag();
            def.bullet = rb.collisionDetection() == CollisionDetection::Continuous;
            b2Body* body = raw.world->CreateBody(&def);
            for (Collider* c : rb.attachedColliders()) addShapes(body, *engine.at(&rb), *c, group);
            b2MassData md;
            Vec2 centre = rb.centerOfMass();
            md.mass = rb.mass();
            md.center.Set(centre.x, centre.y);
            md.I = rb.inertia() + md.mass * b2Dot(md.center, md.center);
            body->SetMassData(&md);
            bodies[&rb] = body;
            raw.poses.push_back({body, def.angle});
        }
        for (const auto& part : s->AllBodyParts) {
            HingeJoint* hinge = part->_hingeJoint.get();
            if (!hinge || !hinge->connectedBody()) continue;
            Vec2 anchor = hinge->transform().transformPoint(hinge->anchor());
            b2RevoluteJointDef jd;
            jd.Initialize(bodies[part->RigidBody.get()], bodies[hinge->connectedBody().get()],
                          b2Vec2(anchor.x, anchor.y));
            jd.referenceAngle = hinge->referenceAngle() * kDeg2Rad;
            jd.enableLimit = hinge->useLimits();
            jd.lowerAngle = hinge->lowerAngle() * kDeg2Rad;
            jd.upperAngle = hinge->upperAngle() * kDeg2Rad;
            raw.world->CreateJoint(&jd);
        }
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
                    raw.world->Step(kStep, 8, 3);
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
