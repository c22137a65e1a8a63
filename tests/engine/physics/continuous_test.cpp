#include <algorithm>
#include <vector>

#include "engine/physics/hinge_joint.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
using namespace eng;

// What continuous collision is for: small fast things stopped by thin ones,
// over a step much longer than their size takes to cross. Resting and slow
// bodies are held by the solver's own contacts.
class ContinuousTest : public PhysicsTest {
  protected:
    GameObject* disc(Vec2 at, Vec2 velocity, bool bullet) {
        GameObject* d = scene.createObject("Disc");
        d->transform().setPosition(at);
        auto* rb = d->addComponent<RigidBody>();
        rb->setVelocity(velocity);
        rb->setGravityScale(0);
        if (bullet) rb->setCollisionDetection(CollisionDetection::Continuous);
        d->addComponent<CircleCollider>()->setRadius(0.05f);
        return d;
    }
};

// Sliding along the floor, so the solver has been through their contacts
// before the impact pass.
TEST_F(ContinuousTest, FastSmallBodiesStopAtWalls) {
    struct Case {
        const char* what;
        BodyType wall;
        float thickness;
        bool bullet;
        float speed;
    } cases[] = {
        {"a fast body at a thin static wall", BodyType::Static, 0.04f, false, 80},
        {"a bullet at a thin static wall", BodyType::Static, 0.04f, true, 80},
        {"a bullet at a thin body in its way", BodyType::Dynamic, 0.04f, true, 80},
        {"a slow body at a thin static wall", BodyType::Static, 0.04f, false, 1},
        {"a fast body at a thick static wall", BodyType::Static, 2, false, 80},
    };
    floorAt(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* wall = box("Wall", {3 + c.thickness / 2, 1.01f}, {c.thickness, 2}, c.wall);
        body(wall).setGravityScale(0);
        body(wall).setMass(100);
        body(wall).setFreezeRotation(true);
        GameObject* d = disc({0, 0.05f}, {c.speed, 0}, c.bullet);
        body(d).setGravityScale(1);
        runSeconds(5.0f / c.speed + 0.2f);
        EXPECT_LT(d->transform().position().x, wall->transform().position().x - c.thickness / 2)
            << "it went in or through";
        scene.destroy(wall);
        scene.destroy(d);
        runFrames(1);
    }
}

TEST_F(ContinuousTest, AFallAtSpeedOntoAThinStaticPlankEndsOnIt) {
    box("Plank", {0, 0}, {4, 0.04f}, BodyType::Static);
    GameObject* d = disc({0, 30}, {0, -60}, false);
    body(d).setGravityScale(1);
    runSeconds(2);
    EXPECT_GT(d->transform().position().y, 0);
    EXPECT_LT(d->transform().position().y, 0.2f) << "lying on it";
}

// A stack asleep on the floor is struck from above: the blow reaches the
// bottom box through the stack, and the floor under it holds from the first
// step, with nothing left over from the steps before it slept.
TEST_F(ContinuousTest, AStackStruckAfterFallingAsleepKeepsItsFloor) {
    floorAt(0);
    GameObject* under = box("Under", {0, 0.5f});
    GameObject* top = box("Top", {0, 1.5f});
    body(top).setMass(5);
    runSeconds(3);
    ASSERT_FALSE(body(under).isAwake()) << "asleep before the blow";
    body(top).addForce({0, -100}, ForceMode::Impulse);
    float lowest = under->transform().position().y;
    for (int i = 0; i < 50; ++i) {
        runFrames(1);
        lowest = std::min(lowest, under->transform().position().y);
    }
    EXPECT_GT(lowest, 0.45f) << "pressed into the floor";
}

// A heavy body lands on a light one lying on the floor: the impact pass still
// holds the light one up against the push.
TEST_F(ContinuousTest, AHeavyLandingDoesNotPressALightBodyIntoTheFloor) {
    floorAt(0);
    GameObject* under = box("Under", {0, 0.5f});
    runSeconds(2);
    GameObject* heavy = box("Heavy", {0, 1.6f});
    body(heavy).setMass(50);
    body(heavy).setVelocity({0, -15});
    float lowest = under->transform().position().y;
    for (int i = 0; i < 50; ++i) {
        runFrames(1);
        lowest = std::min(lowest, under->transform().position().y);
    }
    EXPECT_GT(lowest, 0.45f) << "pressed into the floor";
}

// Stacked thin slats settle on a thin static shelf and stay on it.
TEST_F(ContinuousTest, AStackOfThinSlatsStaysOnAThinShelf) {
    box("Shelf", {0, 0}, {3, 0.05f}, BodyType::Static);
    std::vector<GameObject*> slats;
    for (int i = 0; i < 12; ++i)
        slats.push_back(box("Slat", {0.01f * i, 0.06f + 0.08f * i}, {1, 0.06f}));
    for (int i = 0; i < 200; ++i) {
        runFrames(1);
        for (GameObject* s : slats) ASSERT_GT(s->transform().position().y, 0.02f) << "frame " << i;
    }
}

// A heavy load lies still on thin slats on a thin static shelf, pressing the
// bottom one into it, then is struck hard: the slats neither sink through the
// shelf while it lies there nor are driven through it by the blow.
TEST_F(ContinuousTest, AHeapPressedIntoAThinShelfKeepsItWhenStruck) {
    box("Shelf", {0, 0}, {3, 0.04f}, BodyType::Static);
    std::vector<GameObject*> slats;
    for (int i = 0; i < 3; ++i) slats.push_back(box("Slat", {0, 0.05f + 0.06f * i}, {1, 0.05f}));
    GameObject* load = box("Load", {0, 0.7f});
    body(load).setMass(200);
    auto lowest = [&] {
        float y = slats[0]->transform().position().y;
        for (GameObject* s : slats) y = std::min(y, s->transform().position().y);
        return y;
    };
    float least = lowest();
    for (int i = 0; i < 150; ++i) {
        runFrames(1);
        least = std::min(least, lowest());
    }
    EXPECT_GT(least, 0.02f) << "sunk into the shelf while lying";
    body(load).addForce({0, -2000}, ForceMode::Impulse);
    for (int i = 0; i < 50; ++i) {
        runFrames(1);
        least = std::min(least, lowest());
    }
    EXPECT_GT(least, 0.02f) << "driven through by the blow";
}

// Jointed bodies lie still on a thin shelf long enough for their contacts with
// it to sit out the impact pass, then are flung at it. The gate walks each
// island over its joints: one larger than its look ahead, and one whose joints
// close a loop (walked round again without marks), are looked after whole.
TEST_F(ContinuousTest, JointedIslandsFlungAtAThinShelfStayOnIt) {
    struct Case {
        const char* what;
        int links;
        bool loop;
    } cases[] = {
        {"a short chain", 4, false},
        {"a chain of many links", 40, false},
        {"links whose joints close a loop", 6, true},
    };
    box("Shelf", {0, 0}, {16, 0.04f}, BodyType::Static);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        constexpr float kLength = 0.3f;
        std::vector<GameObject*> links;
        for (int i = 0; i < c.links; ++i) {
            float x = (i - c.links / 2.0f) * kLength;
            links.push_back(box("Link", {x, 0.05f}, {kLength, 0.05f}));
            if (i == 0) continue;
            auto* hinge = links[i]->addComponent<HingeJoint>();
            hinge->setAnchor({-kLength / 2, 0});
            hinge->setConnectedBody(&body(links[i - 1]));
        }
        if (c.loop) {
            auto* closing = links.back()->addComponent<HingeJoint>();
            closing->setConnectedBody(&body(links.front()));
        }
        runSeconds(1);
        for (GameObject* l : links) body(l).setVelocity({0, -60});
        runSeconds(1);
        for (GameObject* l : links)
            EXPECT_GT(l->transform().position().y, 0.02f) << "went into or through the shelf";
        for (GameObject* l : links) scene.destroy(l);
        runFrames(1);
    }
}

}  // namespace physics_test
