#include <nlohmann/json.hpp>

#include "core/audio/audio.h"
#include "core/services/shrink_and_destroy.h"
#include "engine/physics/fixed_joint.h"
#include "engine/render/trail_renderer.h"
#include "engine/templates/templates.h"
#include "tests/items/firearms/firearm_fixture.h"

namespace items_test {
using namespace Quillmoor;

// Projectiles made from the pistol's bullet with other switches, flying at
// a given velocity.
class ProjectileTest : public FirearmTest {
  protected:
    ProjectileTest() : FirearmTest("qm_projectile_test") {}

    Projectile& launch(eng::Vec2 at, eng::Vec2 velocity, const nlohmann::json& switches) {
        nlohmann::json node = eng::Templates::node("Handhelds/Firearms/Pistol Bullet");
        for (auto& c : node["components"])
            if (c["type"] == "Projectile") c["fields"].update(switches);
        eng::GameObject* p = eng::Templates::build(scene(), node, "a stand-in projectile");
        p->transform().setPosition(at);
        scene().activateTree(*p);
        auto* body = p->getComponent<eng::RigidBody>();
        body->setGravityScale(0);
        body->setVelocity(velocity);
        return *p->getComponent<Projectile>();
    }
    int ricochetSounds() { return sounding(Audio::Instance->RicochetSound); }
};

TEST_F(ProjectileTest, AboutEverySecondContactWithAWallBouncesWithASound) {
    std::vector<eng::Ref<eng::GameObject>> shots;
    for (int i = 0; i < 40; ++i)
        shots.emplace_back(
            &launch({17.5f, 0.5f + 0.3f * i}, {60, 0}, {{"HasRicochet", true}}).gameObject());
    seconds(0.2f);  // all have met the right wall once; none has reached the left one
    int bounced = 0;
    for (const auto& s : shots)
        if (s) {
            ++bounced;
            EXPECT_LT(s->getComponent<eng::RigidBody>()->velocity().x, -30) << "reflected";
            EXPECT_FALSE(s->getComponent<Projectile>()->PreventFurtherCollisionLogic);
        }
    EXPECT_GE(bounced, 12);
    EXPECT_LE(bounced, 28);
    EXPECT_EQ(ricochetSounds(), bounced) << "each bounce is heard";
}

TEST_F(ProjectileTest, NothingBouncesOffAStickman) {
    Stickman& s = spawnStickman({0, 0.02f});
    seconds(1);
    eng::Vec2 chest = part(s, "Chest").transform().position().xy();
    std::vector<eng::Ref<eng::GameObject>> shots;
    for (int i = 0; i < 8; ++i)
        shots.emplace_back(
            &launch({-3, chest.y - 0.35f + 0.1f * i}, {50, 0}, {{"HasRicochet", true}})
                 .gameObject());
    seconds(0.15f);
    for (const auto& shot : shots) EXPECT_FALSE(shot) << "spent on the body";
    EXPECT_EQ(ricochetSounds(), 0);
    int wounds = 0;
    for (const auto& p : s.AllBodyParts)
        if (p) wounds += static_cast<int>(p->OpenWounds.size());
    EXPECT_GE(wounds, 1);
}

struct StickyCase {
    float pullTimesBreakForce;
    bool tearsLoose;
};

class StickyProjectileTest : public ProjectileTest,
                             public ::testing::WithParamInterface<StickyCase> {};

// Stuck into a box on the floor and pulled down by its own weight, made as
// strong as the case asks: below ten times the box's mass it holds.
TEST_P(StickyProjectileTest, StuckToABoxItTearsLooseOnlyAboveTenTimesTheBoxsMass) {
    eng::GameObject& box = spawn("Environment/Box", {0, 0.5f});
    seconds(0.5f);
    Projectile& p = launch({-2, 0.5f}, {40, 0}, {{"IsSticky", true}});
    eng::Ref<eng::GameObject> shot = &p.gameObject();
    seconds(0.1f);
    ASSERT_TRUE(shot) << "a sticky projectile stays";
    EXPECT_TRUE(p.PreventFurtherCollisionLogic);
    auto* joint = shot->getComponent<eng::FixedJoint>();
    ASSERT_TRUE(joint);
    auto* boxBody = box.getComponent<eng::RigidBody>();
    EXPECT_EQ(joint->connectedBody().get(), boxBody);
    EXPECT_FLOAT_EQ(joint->breakForce(), 10 * boxBody->mass());

    float pull = GetParam().pullTimesBreakForce * joint->breakForce();
    auto* body = shot->getComponent<eng::RigidBody>();
    body->setGravityScale(pull / (body->mass() * 10));
    seconds(0.5f);
    EXPECT_EQ(!shot->getComponent<eng::FixedJoint>(), GetParam().tearsLoose);
}

INSTANTIATE_TEST_SUITE_P(Pulls, StickyProjectileTest,
                         ::testing::Values(StickyCase{0.7f, false}, StickyCase{1.5f, true}));

TEST_F(ProjectileTest, AStickyProjectileOnAWallWithoutABodyJustStays) {
    Projectile& p = launch({18, 2}, {40, 0}, {{"IsSticky", true}});
    eng::Ref<eng::GameObject> shot = &p.gameObject();
    seconds(0.2f);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(p.PreventFurtherCollisionLogic);
    EXPECT_FALSE(shot->getComponent<eng::FixedJoint>());
}

// The explosion is made by its own template; a stand-in shows where it goes.
TEST_F(ProjectileTest, AnExplodingProjectileExplodesWhereverItGoes) {
    Projectile::ExplosionTemplate = "Effects/Muzzle Flash";
    Projectile& p = launch({0, 5}, {0, 0}, {{"MustExplode", true}});
    frames(2);
    eng::Vec2 at = p.transform().position().xy();
    scene().destroy(&p.gameObject());  // as the delete tool does, before any hit
    frames(1);
    auto made = named("Flash");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_LT(eng::distance(made[0]->transform().position().xy(), at), 0.01f);
}

TEST_F(ProjectileTest, WithoutAnExplosionTemplateNothingIsMade) {
    Projectile::ExplosionTemplate = "Explosives/Not There";
    std::size_t before = scene().roots().size();
    Projectile& p = launch({0, 5}, {0, 0}, {{"MustExplode", true}});
    frames(1);
    scene().destroy(&p.gameObject());
    frames(1);
    EXPECT_EQ(scene().roots().size(), before);
}

TEST_F(ProjectileTest, TheTrailThinsAsTheProjectileShrinks) {
    Projectile& p = launch({0, 5}, {0, 0}, nlohmann::json::object());
    frames(1);
    auto* trail = p._trailRenderer.get();
    ASSERT_TRUE(trail);
    float initial = trail->widthMultiplier;
    p.transform().setLocalScale({0.5f, 0.25f, 1});
    frames(1);
    EXPECT_FLOAT_EQ(trail->widthMultiplier, 0.5f * initial) << "the larger of the two shrinks";
}

TEST_F(ProjectileTest, ADelayedOneShrinksAwayAfterItsHit) {
    Projectile& p = launch({17.5f, 2}, {40, 0}, {{"HasDelayDestroy", true}});
    eng::Ref<eng::GameObject> shot = &p.gameObject();
    seconds(0.2f);
    ASSERT_TRUE(shot) << "not gone at once";
    EXPECT_TRUE(shot->getComponent<ShrinkAndDestroy>());
}

}  // namespace items_test
