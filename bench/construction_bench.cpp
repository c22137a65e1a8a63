// Building elements at run time: a lattice of 200 welded planks standing on
// the floor, stepped through the engine (scene frame, components, contact
// events, weld break checks) and, in the same run, as a bare Box2D world with
// the same bodies, welds and exemptions; and a glass pane shattered into
// seven pieces; and the whole contraption, the lattice beside 50 ropes and 20
// springs between hanging crates, against bare Box2D in the same way.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/rope_spring_rig.h"
#include "construction/planks/plank.h"
#include "core/settings/settings.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/edge_collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/time/time.h"
#include "items/glass/glass.h"

namespace {

using namespace eng;

constexpr int kColumns = 10, kRows = 10;  // 100 posts, 90 beams and 10 braces
constexpr float kCell = 1.0f, kOverhang = 0.1f;
constexpr float kStep = 0.02f;
constexpr int kStepsPerRun = 150;
constexpr float kFloorHalfWidth = 100;

GameObject* element(Scene& scene, Vec2 from, Vec2 to) {
    GameObject* e = Templates::instantiate(scene, "Construction/Plank", from);
    e->transform().setRotation(std::atan2(to.y - from.y, to.x - from.x) * kRad2Deg);
    e->getComponent<Quillmoor::Plank>()->Build(from, to);
    return e;
}

// Posts standing on the floor, one cell high, each overlapping the one below;
// a beam across every cell's top, crossing the two posts beside it, and a
// brace across each row's first cell.
std::unique_ptr<Scene> engineLattice() {
    Time::reset();
    auto scene = std::make_unique<Scene>();
    GameObject* floor = scene->createObject("Floor");
    floor->addComponent<EdgeCollider>()->setPoints({{-kFloorHalfWidth, 0}, {kFloorHalfWidth, 0}});
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const float x = c * kCell, y = r * kCell + 0.1f;
            element(*scene, {x, y - (r ? kOverhang : 0)}, {x, y + kCell + kOverhang});
        }
        for (int c = 0; c + 1 < kColumns; ++c) {
            const float y = (r + 1) * kCell;
            element(*scene, {c * kCell - kOverhang, y}, {(c + 1) * kCell + kOverhang, y});
        }
        const float y = r * kCell + 0.2f;
        element(*scene, {-kOverhang, y - kOverhang}, {kCell + kOverhang, y + kCell - 0.2f});
    }
    scene->frame(kStep);  // every body and weld in the world before timing
    return scene;
}

b2Body* rawBody(b2World& world, const RigidBody& body, std::int16_t group) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(body.position().x, body.position().y);
    def.angle = body.rotation() * kDeg2Rad;
    def.angularDamping = body.angularDrag();
    def.linearDamping = body.linearDrag();
    b2Body* b = world.CreateBody(&def);
    for (const Collider* c : body.attachedColliders()) {
        const auto* box = dynamic_cast<const BoxCollider*>(c);
        if (!box || !box->isActiveAndEnabled() || box->isTrigger()) continue;
        b2PolygonShape shape;
        shape.SetAsBox(box->size().x / 2, box->size().y / 2, {box->offset().x, box->offset().y}, 0);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = box->density();
        fd.friction = box->friction();
        fd.restitution = box->bounciness();
        fd.filter.groupIndex = group;  // the group's members never collide
        b->CreateFixture(&fd);
    }
    return b;
}

// The same lattice as the engine built it: every body, every weld with its
// anchors and break force checked each step as the engine does.
struct RawLattice {
    std::unique_ptr<b2World> world;
    std::vector<b2Joint*> welds;
    std::vector<float> breakForces;
    void step() {
        world->Step(kStep, 8, 3);
        for (std::size_t i = 0; i < welds.size(); ++i)
            if (welds[i] && welds[i]->GetReactionForce(1 / kStep).LengthSquared() >
                                breakForces[i] * breakForces[i])
                welds[i] = nullptr;  // none of them breaks: a lattice at rest
    }
};

RawLattice rawLattice(Scene& scene) {
    RawLattice raw;
    raw.world = std::make_unique<b2World>(b2Vec2(0, -10));
    b2BodyDef groundDef;
    b2Body* ground = raw.world->CreateBody(&groundDef);
    b2EdgeShape edge;
    edge.SetTwoSided({-kFloorHalfWidth, 0}, {kFloorHalfWidth, 0});
    b2FixtureDef fd;
    fd.shape = &edge;
    fd.friction = 0.4f;
    ground->CreateFixture(&fd);
    std::vector<std::pair<const RigidBody*, b2Body*>> bodies;
    for (auto* plank : scene.findWithTag("Plank")) {
        const RigidBody* body = plank->transform().parent()->gameObject().getComponent<RigidBody>();
        bool seen = false;
        for (auto& [e, r] : bodies) seen |= e == body;
        if (!seen) bodies.emplace_back(body, rawBody(*raw.world, *body, -1));
    }
    auto rawOf = [&](const RigidBody* body) -> b2Body* {
        for (auto& [e, r] : bodies)
            if (e == body) return r;
        return nullptr;
    };
    for (auto& [body, rawBodyA] : bodies)
        for (const FixedJoint* weld : body->gameObject().getComponents<FixedJoint>()) {
            b2WeldJointDef jd;
            b2Body* other = rawOf(weld->connectedBody().get());
            jd.Initialize(rawBodyA, other,
                          rawBodyA->GetWorldPoint({weld->anchor().x, weld->anchor().y}));
            raw.welds.push_back(raw.world->CreateJoint(&jd));
            raw.breakForces.push_back(weld->breakForce());
        }
    return raw;
}

template <class Fn>
double secondsOf(Fn&& fn) {
    auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PlankLatticeEngineVersusBox2D(benchmark::State& state) {
    double engineSeconds = 0, rawSeconds = 0;
    long steps = 0;
    std::size_t welds = 0, elements = 0, weldsLeft = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = engineLattice();
        RawLattice raw = rawLattice(*scene);
        welds = raw.welds.size();
        elements = scene->findWithTag("Plank").size() / 2;
        state.ResumeTiming();
        // Alternate in blocks so both see the same machine conditions.
        for (int done = 0; done < kStepsPerRun; done += 10) {
            engineSeconds += secondsOf([&] {
                for (int i = 0; i < 10; ++i) scene->frame(kStep);
            });
            rawSeconds += secondsOf([&] {
                for (int i = 0; i < 10; ++i) raw.step();
            });
        }
        steps += kStepsPerRun;
        state.PauseTiming();
        weldsLeft = 0;
        for (GameObject* tagged : scene->findWithTag("Plank"))
            if (tagged->name == "Solid")
                weldsLeft +=
                    tagged->transform().parent()->gameObject().getComponents<FixedJoint>().size();
        raw.world.reset();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["elements"] = double(elements);
    state.counters["welds"] = double(welds);
    state.counters["welds_left"] = double(weldsLeft);
    state.counters["engine_us_per_step"] = engineSeconds / steps * 1e6;
    state.counters["box2d_us_per_step"] = rawSeconds / steps * 1e6;
    state.counters["engine_over_box2d"] = engineSeconds / rawSeconds;
}
BENCHMARK(BM_PlankLatticeEngineVersusBox2D)->Unit(benchmark::kMillisecond)->MinTime(3);

// The rope rig's blocks stand clear of the lattice's right side.
constexpr Vec2 kRigOrigin{20, 0};

// The lattice and the rope rig in one world, each half built as its own
// benchmark builds it, so the bare world has the same bodies and joints.
void BM_WholeContraptionEngineVersusBox2D(benchmark::State& state) {
    double engineSeconds = 0, rawSeconds = 0;
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = engineLattice();
        RawLattice raw = rawLattice(*scene);
        rope_rig::buildEngine(*scene, kRigOrigin);
        rope_rig::buildRaw(*raw.world, kRigOrigin);
        state.ResumeTiming();
        // Alternate in blocks so both see the same machine conditions.
        for (int done = 0; done < kStepsPerRun; done += 10) {
            engineSeconds += secondsOf([&] {
                for (int i = 0; i < 10; ++i) scene->frame(kStep);
            });
            rawSeconds += secondsOf([&] {
                for (int i = 0; i < 10; ++i) raw.step();
            });
        }
        steps += kStepsPerRun;
        state.PauseTiming();
        raw.world.reset();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["engine_us_per_step"] = engineSeconds / steps * 1e6;
    state.counters["box2d_us_per_step"] = rawSeconds / steps * 1e6;
    state.counters["engine_over_box2d"] = engineSeconds / rawSeconds;
}
BENCHMARK(BM_WholeContraptionEngineVersusBox2D)->Unit(benchmark::kMillisecond)->MinTime(3);

// A pane struck into seven pieces, with the physics step that brings the
// pieces into the world.
void BM_GlassShatterIntoSevenPieces(benchmark::State& state) {
    Quillmoor::Settings::MinGlassShards = 7;
    Quillmoor::Settings::MaxGlassShards = 6.99f;  // the draw lands on 7
    std::size_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Time::reset();
        auto scene = std::make_unique<Scene>();
        GameObject* glass = Templates::instantiate(*scene, "Construction/Glass", {-2, 3});
        glass->getComponent<Quillmoor::Plank>()->Build({-2, 3}, {2, 3});
        scene->frame(kStep);
        state.ResumeTiming();
        glass->getComponent<Quillmoor::Glass>()->Explode({0.3f, 3.05f}, 1);
        scene->frame(kStep);
        state.PauseTiming();
        pieces = 0;
        for (GameObject* root : scene->roots()) pieces += root->name == "Glass Piece";
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["pieces"] = double(pieces);
    Quillmoor::Settings::RestoreAllDefaults();
}
BENCHMARK(BM_GlassShatterIntoSevenPieces)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
