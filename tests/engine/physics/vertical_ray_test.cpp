// Rays straight up or down are answered from columns of the broad phase's
// boxes; every answer has to be the one Box2D's own tree walk gives, hit for
// hit, however the world changed since the columns were laid.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/box2d/world_impl.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/polygon_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
using namespace eng;

class VerticalRayTest : public PhysicsTest {
  protected:
    VerticalRayTest() {
        floorAt(0, 12);
        GameObject* chain = scene.createObject("Chain");
        chain->addComponent<EdgeCollider>()->setPoints(
            {{-9, -1}, {-5, 0.5f}, {-1, -0.5f}, {3, 0.7f}, {9, -1}});
        for (int i = 0; i < 40; ++i) scatter(i);
        // Tops at the same height: ties Box2D settles by the order of its walk.
        box("FlushLeft", {4, 1}, {1, 1}, BodyType::Static);
        box("FlushRight", {5, 1}, {1, 1}, BodyType::Static);
        box("Overlapping", {4.25f, 1}, {1, 1}, BodyType::Kinematic);
        plank = box("Plank", {0.5f, 5.8f}, {3, 0.2f}, BodyType::Kinematic);
        character = scene.createObject("Character");
        arm = box("Arm", {-2, 2}, {0.3f, 1.2f}, BodyType::Kinematic, &character->transform());
        box("Hand", {-2, 1.2f}, {0.4f, 0.4f}, BodyType::Kinematic, &arm->transform());
        box("Foot", {-1.7f, 0.3f}, {0.6f, 0.2f}, BodyType::Dynamic, &character->transform());
        runFrames(3);
    }

    // The same scattering on every run: a hash of the index, not a generator.
    static float unit(int i, int salt) {
        std::uint32_t h =
            static_cast<std::uint32_t>(i) * 2654435761u ^ static_cast<std::uint32_t>(salt) * 40503u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return static_cast<float>(h % 10000) / 10000.0f;
    }

    void scatter(int i) {
        std::string name = "Thing" + std::to_string(i);
        GameObject* o = scene.createObject(name);
        o->transform().setPosition(Vec2{-8 + 16 * unit(i, 1), 0.2f + 5 * unit(i, 2)});
        o->transform().setRotation(360 * unit(i, 3));
        o->layer = i % 4;
        auto* rb = o->addComponent<RigidBody>();
        rb->setBodyType(i % 3 == 0   ? BodyType::Static
                        : i % 3 == 1 ? BodyType::Kinematic
                                     : BodyType::Dynamic);
        float size = 0.2f + 1.3f * unit(i, 4);
        Collider* c = nullptr;
        switch (i % 5) {
            case 0: {
                auto* circle = o->addComponent<CircleCollider>();
                circle->setRadius(size / 2);
                c = circle;
                break;
            }
            case 1: {
                auto* capsule = o->addComponent<CapsuleCollider>();
                capsule->setSize({size * 0.5f, size});
                c = capsule;
                break;
            }
            case 2: {  // concave: cut into several shapes
                auto* polygon = o->addComponent<PolygonCollider>();
                polygon->setPath(
                    0, {{0, 0}, {size, 0}, {size, size}, {size / 2, size / 3}, {0, size}});
                c = polygon;
                break;
            }
            default: {
                auto* b = o->addComponent<BoxCollider>();
                b->setSize({size, size * 0.6f});
                c = b;
            }
        }
        c->setIsTrigger(i % 7 == 0);
        things.push_back(o);
    }

    static void expectSameHit(const RaycastHit& a, const RaycastHit& b) {
        EXPECT_EQ(a.collider.get(), b.collider.get());
        EXPECT_EQ(a.rigidBody.get(), b.rigidBody.get());
        EXPECT_EQ(a.point, b.point);
        EXPECT_EQ(a.normal, b.normal);
        EXPECT_EQ(a.distance, b.distance);
        EXPECT_EQ(a.fraction, b.fraction);
    }

    struct Answer {
        RaycastHit first;
        std::vector<RaycastHit> all;
    };
    Answer cast(bool columns, Vec2 origin, Vec2 direction, float distance, unsigned mask,
                const Transform* skip) {
        PhysicsWorld& world = PhysicsWorld::of(scene);
        world.impl().verticalRays.enabled = columns;
        Answer a{world.raycast(origin, direction, distance, mask, skip),
                 world.raycastAll(origin, direction, distance, mask, skip)};
        world.impl().verticalRays.enabled = true;
        return a;
    }

    // Rays up and down across the whole scene, from above, within and below
    // its shapes, short and long, with and without the character's parts.
    // Returns how many of them hit more than one collider.
    int expectSameAnswersEverywhere() {
        const Transform* skips[] = {nullptr, &character->transform(), &arm->transform()};
        const unsigned masks[] = {Layers::kAll, 1u << 0 | 1u << 2};
        const float lengths[] = {0.1f, 1.5f, kInfinity};
        const Vec2 directions[] = {{0, -1}, {0, 1}, {1e-9f, -1}};
        // The flush boxes' sides too, where a ray grazes two shapes at once.
        std::vector<float> xs = {3.5f, 4.5f, 4.75f, 5.5f};
        for (int i = 0; i <= 52; ++i) xs.push_back(-9.5f + 0.37f * static_cast<float>(i));
        int rays = 0, hitting = 0;
        for (float x : xs)
            for (float y = -1.5f; y <= 6.5f; y += 0.9f)
                for (int k = 0; k < 6; ++k, ++rays) {
                    Vec2 d = directions[rays % 3];
                    const Transform* skip = skips[rays / 3 % 3];
                    float length = lengths[rays / 9 % 3];
                    unsigned mask = masks[rays / 27 % 2];
                    SCOPED_TRACE(testing::Message() << "ray from (" << x << ", " << y << ") along ("
                                                    << d.x << ", " << d.y << ") for " << length);
                    Answer fast = cast(true, {x, y}, d, length, mask, skip);
                    Answer walked = cast(false, {x, y}, d, length, mask, skip);
                    expectSameHit(fast.first, walked.first);
                    EXPECT_EQ(fast.all.size(), walked.all.size());
                    for (std::size_t i = 0; i < fast.all.size() && i < walked.all.size(); ++i)
                        expectSameHit(fast.all[i], walked.all[i]);
                    if (walked.all.size() > 1) ++hitting;
                    if (HasFailure()) return hitting;
                }
        return hitting;
    }

    GameObject* plank = nullptr;
    GameObject* character = nullptr;
    GameObject* arm = nullptr;
    std::vector<GameObject*> things;
};

TEST_F(VerticalRayTest, AnswersAsBox2DWalkingItsTreeDoes) {
    PhysicsWorld& world = PhysicsWorld::of(scene);
    struct Setting {
        bool startInColliders, hitTriggers;
    };
    for (Setting s : {Setting{true, false}, Setting{false, false}, Setting{false, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "start inside " << s.startInColliders << ", triggers " << s.hitTriggers);
        world.queriesStartInColliders = s.startInColliders;
        world.queriesHitTriggers = s.hitTriggers;
        EXPECT_GT(expectSameAnswersEverywhere(), 500);
    }
}

// Each change between steps that moves, makes or drops a broad-phase box,
// followed by rays before any step could lay the columns again.
TEST_F(VerticalRayTest, AnswersStayTheSameAfterTheWorldChangesBetweenSteps) {
    PhysicsWorld& world = PhysicsWorld::of(scene);
    world.queriesStartInColliders = false;
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"a body placed by code far off",
         [this] {
             body(things[2]).setPosition({6.4f, 7.5f});
         }},
        {"a body turned by code", [this] { body(plank).setRotation(90); }},
        {"a static object moved through its transform",
         [this] {
             things[3]->transform().setPosition(Vec2{-3.1f, 4});
         }},
        {"a collider destroyed", [this] { scene.destroyImmediate(things[5]); }},
        {"a collider added",
         [this] {
             box("Late", {0.4f, 3}, {2, 0.3f}, BodyType::Static);
         }},
        {"a body switched off", [this] { body(things[7]).setSimulated(false); }},
        {"switched back on", [this] { body(things[7]).setSimulated(true); }},
        {"a collider made bigger",
         [this] {
             things[8]->getComponent<BoxCollider>()->setSize({4, 0.5f});
         }},
        {"a body made static", [this] { body(things[10]).setBodyType(BodyType::Static); }},
        {"an object moved to another layer", [this] { things[13]->layer = 2; }},
        {"a part torn off the character", [this] { arm->transform().setParent(nullptr); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // A ray first has the world catch up with the last frame, so nothing
        // but the change itself can tell the columns they are out of date.
        cast(true, {0, 10}, {0, -1}, 1, Layers::kAll, nullptr);
        c.apply();
        expectSameAnswersEverywhere();
        runFrames(1);
        expectSameAnswersEverywhere();
        if (HasFailure()) return;
    }
}

}  // namespace physics_test
