#include <cmath>
#include <string>

#include "engine/physics/rigid_body.h"
#include "items/explosives/bomb.h"
#include "tests/items/explosives/explosives_fixture.h"

namespace explosives_test {
using namespace Quillmoor;

using ExplosionTest = ExplosivesTest;

Bomb& bombOf(eng::GameObject& o) {
    return *o.getComponent<Bomb>();
}

TEST_F(ExplosionTest, ABombThrowsCratesAndStickmenAwayAndTearsLimbsOffTheNearest) {
    Stickman& near = spawnStickman({1, 0.02f});
    Stickman& far = spawnStickman({-4.5f, 0.02f});
    eng::GameObject& crate = spawn("Environment/Box", {2.5f, 0.5f});
    eng::GameObject& outside = spawn("Environment/Box", {12, 0.5f});
    eng::GameObject& bomb = spawn("Explosives/Bomb", {0, 0.8f});
    eng::Ref<eng::GameObject> left(&bomb);
    seconds(1);
    bombOf(bomb).Use();
    frames(1);
    EXPECT_FALSE(left) << "the bomb is gone";
    ASSERT_EQ(explosions().size(), 1u);
    frames(2);
    EXPECT_GT(crate.getComponent<eng::RigidBody>()->velocity().x, 2);
    EXPECT_LT(far.HipsRigidbody->velocity().x, -0.3f);
    EXPECT_NEAR(outside.getComponent<eng::RigidBody>()->velocity().x, 0, 1e-3f);
    EXPECT_GT(tornOff(near), 0);
    EXPECT_EQ(tornOff(far), 0);
    EXPECT_FALSE(knockedOut(far));
}

// A crate in the air beside the blast: the push, for one physics step, falls
// off linearly to nothing at the radius (6), force 4000, mass 10.
TEST_F(ExplosionTest, ThePushFallsOffWithDistance) {
    struct Case {
        float distance, speed;
    };
    for (Case c : {Case{1, 4000 * (5 / 6.0f) / 10 * 0.02f}, Case{2, 4000 * (4 / 6.0f) / 10 * 0.02f},
                   Case{4, 4000 * (2 / 6.0f) / 10 * 0.02f}}) {
        eng::GameObject& crate = spawn("Environment/Box", {c.distance, 5});
        eng::GameObject* bomb = &spawn("Explosives/Bomb", {0, 5});
        bombOf(*bomb).Use();
        float before = crate.getComponent<eng::RigidBody>()->velocity().x;
        frames(3);
        EXPECT_NEAR(crate.getComponent<eng::RigidBody>()->velocity().x - before, c.speed, 0.15f)
            << c.distance;
        scene().destroy(&crate);
        frames(1);
    }
}

TEST_F(ExplosionTest, ViolenceOffPushesButNeverTearsOff) {
    Settings::Violence = 0;
    Stickman& s = spawnStickman({1, 0.02f});
    eng::GameObject& bomb = spawn("Explosives/Bomb", {0, 0.8f});
    seconds(1);
    bombOf(bomb).Use();
    frames(3);
    EXPECT_EQ(tornOff(s), 0);
    EXPECT_GT(s.HipsRigidbody->velocity().x, 1);
}

TEST_F(ExplosionTest, ASecondExplodeOnTheSameItemDoesNothing) {
    eng::GameObject& bomb = spawn("Explosives/Bomb", {0, 0.3f});
    bombOf(bomb).Explode();
    bombOf(bomb).Explode();
    bombOf(bomb).Use();
    EXPECT_EQ(explosions().size(), 1u);
}

TEST_F(ExplosionTest, BombsInARowGoOffOneFrameAfterAnother) {
    eng::GameObject* bombs[3] = {&spawn("Explosives/Bomb", {0, 0.3f}),
                                 &spawn("Explosives/Bomb", {4, 0.3f}),
                                 &spawn("Explosives/Bomb", {8, 0.3f})};
    seconds(0.5f);
    eng::Ref<eng::GameObject> refs[3] = {bombs[0], bombs[1], bombs[2]};
    bombOf(*bombs[0]).Use();
    // The first blast acts on the coming frame, each next one a frame later.
    for (int frame = 1; frame <= 2; ++frame) {
        frames(1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(!refs[i], i <= frame) << "frame " << frame << " bomb " << i;
    }
}

// Violence off, so that no limb leaves: within half the radius a stickman is
// knocked out, beyond it only pushed.
TEST_F(ExplosionTest, StickmenWithinHalfTheRadiusAreKnockedOut) {
    Settings::Violence = 0;
    struct Case {
        float distance;
        bool knocked;
    };
    for (Case c : {Case{1.5f, true}, Case{4.5f, false}}) {
        Stickman& s = spawnStickman({c.distance, 0.02f});
        seconds(0.5f);
        eng::Vec2 hips = s.HipsRigidbody->position();
        bombOf(spawn("Explosives/Bomb", hips - eng::Vec2{c.distance, 0})).Use();
        frames(1);
        EXPECT_EQ(knockedOut(s), c.knocked) << c.distance;
        frames(2);
        EXPECT_GT(s.HipsRigidbody->velocity().x, 0.1f) << "pushed away";
        scene().destroy(&s.gameObject());
        seconds(2);
    }
}

// Colliders without a body are neither pushed nor hurt but still set off
// what they belong to.
TEST_F(ExplosionTest, AnExplosiveWithAColliderButNoBodyStillGoesOff) {
    eng::GameObject* holder = scene().createObject("Static Bomb");
    holder->transform().setPosition(eng::Vec2{2, 3});
    holder->addComponent<eng::BoxCollider>()->setSize({0.3f, 0.3f});
    auto* explosives = holder->addComponent<Bomb>();
    explosives->_explosionTemplate.path = "Explosives/Explosion";
    eng::Ref<eng::GameObject> ref(holder);
    bombOf(spawn("Explosives/Bomb", {0, 3})).Use();
    frames(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(explosions().size(), 2u) << "its own explosion is under way";
}

// Stickmen behind a wall keep their limbs; one in the open does not. Boards
// tagged as planks, planks and beams shield while the setting is on; glass never.
TEST_F(ExplosionTest, APlankWallShieldsWhatLiesBehindItWhileTheSettingIsOn) {
    struct Case {
        const char* wall;
        float shielding;
        bool shielded;
    };
    for (Case c : {Case{"static board", 1, true}, Case{"dynamic board", 1, true},
                   Case{"Construction/Plank", 1, true}, Case{"Construction/Metal Beam", 1, true},
                   Case{"Construction/Glass", 1, false}, Case{"static board", 0, false},
                   Case{"Construction/Plank", 0, false}}) {
        SCOPED_TRACE(std::string(c.wall) + (c.shielding > 0 ? "" : ", setting off"));
        Settings::ExplosionsBlockedByPlanksAndBeams = c.shielding;
        Stickman& behind = spawnStickman({1.2f, 0.02f});
        Stickman& open = spawnStickman({-1.2f, 0.02f});
        std::string wall = c.wall;
        if (wall == "static board" || wall == "dynamic board")
            plankWall({0.5f, 1.5f}, {0.1f, 3}, wall == "dynamic board");
        else
            build(wall, {0.5f, 0.05f}, {0.5f, 3});
        eng::GameObject& bomb = spawn("Explosives/Bomb", {0, 0.8f});
        seconds(0.5f);
        bombOf(bomb).Use();
        frames(1);  // the blast's own frame: a knock-out has only just begun
        EXPECT_GT(tornOff(open), 0);
        EXPECT_EQ(tornOff(behind) == 0, c.shielded);
        if (c.shielded) {
            EXPECT_FALSE(knockedOut(behind));
        }
        scene().clear();
        qm::loadMainScene();
    }
}

}  // namespace explosives_test
