// 50 ropes and 20 springs between crates: ten columns of five crates, each
// crate hung by a rope from the one above (the top one from a fixed block),
// and springs across neighbouring columns. Stepped through the whole engine
// (scene frame, rope pictures, link lines, joint checks) and, in the same
// run, as a bare Box2D world with the same bodies and joints.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "construction/ropes/rope_attacher.h"
#include "construction/springs/spring.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/edge_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace {

using namespace eng;

constexpr int kColumns = 10;
constexpr int kRows = 5;  // a rope above each crate: 50 ropes
constexpr int kSprings = 20;
constexpr float kCrate = 0.5f;
constexpr float kCrateMass = 10;
constexpr float kRopeLength = 0.8f;
constexpr float kColumnGap = 1.5f;
constexpr float kTop = 6;
constexpr float kStep = 0.02f;
constexpr int kStepsPerRun = 150;

Vec2 blockAt(int column) {
    return {(column - kColumns / 2) * kColumnGap, kTop};
}
// Each crate hangs a rope's length below the one above, a little to one
// side, so the columns swing.
Vec2 crateAt(int column, int row) {
    return blockAt(column) + Vec2{0.3f * (row + 1), -kRopeLength * (row + 1)};
}
// Springs join crate `row` of a column to the same crate of the next column.
struct SpringEnds {
    int column, row;
};
SpringEnds springEnds(int i) {
    return {i % (kColumns - 1), 1 + (i / (kColumns - 1)) % (kRows - 1)};
}

std::unique_ptr<Scene> engineWorld() {
    Time::reset();
    auto scene = std::make_unique<Scene>();
    scene->createObject("Floor")->addComponent<EdgeCollider>()->setPoints({{-50, 0}, {50, 0}});
    std::vector<std::vector<RigidBody*>> crates(kColumns);
    for (int c = 0; c < kColumns; ++c) {
        GameObject* block = scene->createObject("Block");
        block->transform().setPosition(blockAt(c));
        auto* above = block->addComponent<RigidBody>();
        above->setBodyType(BodyType::Static);
        Collider* aboveCollider = block->addComponent<BoxCollider>();
        static_cast<BoxCollider*>(aboveCollider)->setSize({kCrate, kCrate});
        for (int r = 0; r < kRows; ++r) {
            GameObject* crate = scene->createObject("Crate");
            crate->transform().setPosition(crateAt(c, r));
            auto* body = crate->addComponent<RigidBody>();
            auto* collider = crate->addComponent<BoxCollider>();
            collider->setSize({kCrate, kCrate});
            body->setMass(kCrateMass);
            GameObject* ropeObject = scene->createObject("Rope");
            ropeObject->addComponent<LineRenderer>();
            auto* rope = ropeObject->addComponent<Quillmoor::RopeAttacher>();
            rope->AttachTo(above, {0, 0, 0}, body, aboveCollider, collider, body->position());
            crates[c].push_back(body);
            above = body;
            aboveCollider = collider;
        }
    }
    for (int i = 0; i < kSprings; ++i) {
        SpringEnds e = springEnds(i);
        RigidBody* a = crates[e.column][e.row];
        RigidBody* b = crates[e.column + 1][e.row];
        a->gameObject().addComponent<Quillmoor::Spring>()->Build(a, {0, 0}, b, {0, 0}, false);
    }
    return scene;
}

b2Body* rawBox(b2World& world, Vec2 at, bool dynamic) {
    b2BodyDef def;
    def.type = dynamic ? b2_dynamicBody : b2_staticBody;
    def.position.Set(at.x, at.y);
    def.angularDamping = 0.05f;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(kCrate / 2, kCrate / 2);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = kCrateMass / (kCrate * kCrate);
    fd.friction = 0.4f;
    body->CreateFixture(&fd);
    return body;
}

b2DistanceJoint* rawDistance(b2World& world, b2Body* a, b2Body* b) {
    b2DistanceJointDef d;
    d.bodyA = a;
    d.bodyB = b;
    d.collideConnected = true;
    d.length = (b->GetPosition() - a->GetPosition()).Length();
    return static_cast<b2DistanceJoint*>(world.CreateJoint(&d));
}

std::unique_ptr<b2World> rawWorld() {
    auto world = std::make_unique<b2World>(b2Vec2(0, -10));
    b2BodyDef groundDef;
    b2Body* ground = world->CreateBody(&groundDef);
    b2EdgeShape floor;
    floor.SetTwoSided({-50, 0}, {50, 0});
    ground->CreateFixture(&floor, 0);
    std::vector<std::vector<b2Body*>> crates(kColumns);
    for (int c = 0; c < kColumns; ++c) {
        b2Body* above = rawBox(*world, blockAt(c), false);
        for (int r = 0; r < kRows; ++r) {
            b2Body* body = rawBox(*world, crateAt(c, r), true);
            b2DistanceJoint* rope = rawDistance(*world, above, body);
            rope->SetMinLength(0);
            rope->SetMaxLength(rope->GetLength());
            crates[c].push_back(body);
            above = body;
        }
    }
    for (int i = 0; i < kSprings; ++i) {
        SpringEnds e = springEnds(i);
        b2Body* a = crates[e.column][e.row];
        b2Body* b = crates[e.column + 1][e.row];
        b2DistanceJoint* spring = rawDistance(*world, a, b);
        spring->SetMinLength(0);
        spring->SetMaxLength(b2_maxFloat);
        float stiffness, damping;
        b2LinearStiffness(stiffness, damping, 1, 0, a, b);
        spring->SetStiffness(stiffness);
        spring->SetDamping(damping);
    }
    return world;
}

template <class Fn>
double secondsOf(Fn&& fn) {
    auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RopesAndSpringsEngineVersusBox2D(benchmark::State& state) {
    double engineSeconds = 0, rawSeconds = 0;
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = engineWorld();
        auto world = rawWorld();
        state.ResumeTiming();
        // Alternate in blocks so both see the same machine conditions.
        for (int done = 0; done < kStepsPerRun; done += 10) {
            engineSeconds += secondsOf([&] {
                for (int i = 0; i < 10; ++i) scene->frame(kStep);
            });
            rawSeconds += secondsOf([&] {
                for (int i = 0; i < 10; ++i) world->Step(kStep, 8, 3);
            });
        }
        steps += kStepsPerRun;
        state.PauseTiming();
        scene.reset();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["engine_us_per_step"] = engineSeconds / steps * 1e6;
    state.counters["box2d_us_per_step"] = rawSeconds / steps * 1e6;
    state.counters["engine_over_box2d"] = engineSeconds / rawSeconds;
}
BENCHMARK(BM_RopesAndSpringsEngineVersusBox2D)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
