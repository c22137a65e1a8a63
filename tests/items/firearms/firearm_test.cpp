#include <cmath>

#include "core/settings/settings.h"
#include "engine/camera/camera_rig.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "tests/items/firearms/firearm_fixture.h"

namespace items_test {
using namespace Quillmoor;

TEST_F(FirearmTest, APistolShotFlashesSoundsEjectsACaseAndSendsABulletAlongTheBarrel) {
    Firearm& pistol = gun("Handhelds/Firearms/Pistol", {0, 3});
    pistol.Use();
    EXPECT_TRUE(pistol._shotParticleSystem->isPlaying()) << "muzzle flash";
    EXPECT_EQ(sounding(pistol._useSounds), 1) << "the shot is heard";
    ASSERT_EQ(pistol.ShotProjectiles.size(), 1u);
    eng::GameObject& bullet = *pistol.ShotProjectiles.front();
    EXPECT_EQ(bullet.tag, "Projectile");
    eng::Vec2 v = bullet.getComponent<eng::RigidBody>()->velocity();
    EXPECT_GT(v.x, 30) << "fired along the gun's right axis";
    EXPECT_LT(std::fabs(v.y), 0.05f * v.x) << "within the small spread";
    EXPECT_NEAR(bullet.getComponent<eng::RigidBody>()->rotation(), 0, 1) << "turned to its flight";
    EXPECT_LT(pistol.RigidBody->velocity().x, 0) << "kicked back";
    EXPECT_TRUE(named("Pistol Shell").empty()) << "the animation ejects the case a moment later";
    frames(3);
    EXPECT_EQ(named("Pistol Shell").size(), 1u);
}

}  // namespace items_test

namespace items_test {

TEST_F(FirearmTest, TheFireRateLetsOneShotThroughPerInterval) {
    Firearm& rifle = gun("Handhelds/Firearms/Automatic Rifle", {0, 3});
    ASSERT_FLOAT_EQ(rifle._fireRate, 0.1f);
    auto fired = [&] {
        std::erase_if(rifle.ShotProjectiles, [](const auto& p) { return !p; });
        return rifle.ShotProjectiles.size();
    };
    rifle.Use();
    EXPECT_EQ(fired(), 1u);
    seconds(0.05f);
    rifle.Use();
    EXPECT_EQ(fired(), 1u) << "0.05 s later: still cooling down";
    seconds(0.07f);
    rifle.Use();
    EXPECT_EQ(fired(), 2u) << "0.12 s after the first: ready again";
}

TEST_F(FirearmTest, PelletsOfOneShotNeverMeetAndEachKicksTheGun) {
    Firearm& shotgun = gun("Handhelds/Firearms/Shotgun", {0, 3});
    shotgun.Use();
    ASSERT_EQ(shotgun.ShotProjectiles.size(), 7u);
    std::vector<eng::Collider*> pellets;
    for (const auto& p : shotgun.ShotProjectiles)
        pellets.push_back(p->getComponentInChildren<eng::Collider>(true));
    for (std::size_t i = 0; i < pellets.size(); ++i)
        for (std::size_t j = i + 1; j < pellets.size(); ++j)
            EXPECT_TRUE(eng::Physics::getIgnoreCollision(*pellets[i], *pellets[j]))
                << i << "," << j;
    float spreadY = 0;
    for (const auto& p : shotgun.ShotProjectiles)
        spreadY = std::max(spreadY, std::fabs(p->getComponent<eng::RigidBody>()->velocity().y));
    EXPECT_GT(spreadY, 1) << "a wide spread";
    // Unheld, each pellet kicks the gun by the recoil impulse once.
    float expected = -7 * shotgun._recoilForce / shotgun.RigidBody->mass();
    EXPECT_NEAR(shotgun.RigidBody->velocity().x, expected, 0.02f);
    shotgun._fireRateTimer = 0;
    shotgun.Use();
    EXPECT_EQ(shotgun.ShotProjectiles.size(), 14u);
}

// The shotgun's "Use" animation racks the pump: the reload is heard, then the case flies.
TEST_F(FirearmTest, TheShotgunRacksItsPumpAfterTheShot) {
    Firearm& shotgun = gun("Handhelds/Firearms/Shotgun", {0, 3});
    shotgun.Use();
    EXPECT_EQ(sounding({shotgun._reloadSound}), 0);
    bool racked = false;
    for (int i = 0; i < 30 && named("Shotgun Pellet Shell").empty(); ++i) {
        frames(1);
        racked = racked || sounding({shotgun._reloadSound}) == 1;
    }
    EXPECT_TRUE(racked) << "the pump is heard before the case comes out";
    EXPECT_EQ(named("Shotgun Pellet Shell").size(), 1u);
}

TEST_F(FirearmTest, AShotShakesTheCameraOnlyWhenTheSettingIsOn) {
    for (float on : {0.0f, 1.0f}) {
        Settings::CameraShake = on;
        Firearm& pistol = gun("Handhelds/Firearms/Pistol", {on * 4 - 2, 3});
        seconds(0.5f);
        ASSERT_FALSE(eng::CameraRig::instance()->shaking());
        pistol.Use();
        EXPECT_EQ(eng::CameraRig::instance()->shaking(), on > 0) << "setting " << on;
    }
}

TEST_F(FirearmTest, APossessedGunIsNotKickedBack) {
    Firearm& pistol = gun("Handhelds/Firearms/Pistol", {0, 3});
    Firearm::PossessedObject = [&] { return &pistol.gameObject(); };
    pistol.Use();
    EXPECT_EQ(pistol.ShotProjectiles.size(), 1u);
    EXPECT_NEAR(pistol.RigidBody->velocity().x, 0, 1e-4f);
}

TEST_F(FirearmTest, TheFlashMirrorsWithTheHolder) {
    for (float side : {1.0f, -1.0f}) {
        Firearm& pistol = gun("Handhelds/Firearms/Pistol", {side * 3, 3});
        eng::GameObject* holder = scene().createObject("Holder");
        holder->transform().setPosition(eng::Vec2{side * 3, 3});
        holder->transform().setLocalScale({side, 1, 1});
        pistol.transform().setParent(&holder->transform(), false);
        pistol.transform().setLocalPosition({0, 0, 0});
        ASSERT_EQ(pistol.transform().lossyScale().x, side);
        pistol.Use();
        EXPECT_EQ(pistol._shotParticleSystem->transform().localScale().y > 0, side > 0) << side;
        EXPECT_TRUE(pistol._shotParticleSystem->isPlaying());
        ASSERT_EQ(pistol.ShotProjectiles.size(), 1u);
        float vx = pistol.ShotProjectiles[0]->getComponent<eng::RigidBody>()->velocity().x;
        EXPECT_EQ(vx > 0, side > 0) << "fired the way the mirrored gun faces";
    }
}

TEST_F(FirearmTest, ADroppedGunGoesOffWhenItLandsIfTheSettingSaysSo) {
    for (float chance : {0.0f, 100.0f}) {
        Settings::RandomItemUseWhenItCollidesChance = chance;
        eng::GameObject& pistol = spawn("Handhelds/Firearms/Pistol", {chance / 20 - 2, 1.5f});
        Firearm& gun = *pistol.getComponent<Firearm>();
        std::size_t fired = 0;
        for (int i = 0; i < 90; ++i) {
            frames(1);
            std::erase_if(gun.ShotProjectiles, [](const auto& p) { return !p; });
            fired = std::max(fired, gun.ShotProjectiles.size());
        }
        EXPECT_EQ(fired > 0, chance > 0) << "chance " << chance;
    }
}

}  // namespace items_test
