#include <cmath>

#include "core/settings/settings.h"
#include "effects/blood/blood.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "ragdoll/hands/arm.h"
#include "ragdoll/hands/hand.h"
#include "tests/items/firearms/firearm_fixture.h"
#include "tools/toolbar/main_panel.h"

namespace items_test {
using namespace Quillmoor;

// A stickman under control holding a gun in its front hand, and a second
// stickman standing in the line of fire.
class HeldFirearmTest : public FirearmTest {
  protected:
    HeldFirearmTest() : FirearmTest("qm_held_firearm_test") {}

    Firearm& arm(const std::string& gunPath) {
        shooter = &spawnStickman({-2, 0.02f});
        target = &spawnStickman({1.5f, 0.02f});
        seconds(1);
        ControlPanelView::ControlledStickman = shooter;
        ControlPanelView::FrontArmGrabPressed = true;
        ControlPanelView::ItemControlsShown = true;
        // Pressing on the target aims rather than grabs it.
        MainPanel::GrabToolSelected = false;
        Hand& hand = *shooter->FrontArm->Hand;
        eng::GameObject& g = spawn(gunPath, hand.transform().position().xy());
        frames(3);
        return *g.getComponent<Firearm>();
    }
    // The target's parts with an open wound.
    std::vector<BodyPart*> wounded() const {
        std::vector<BodyPart*> out;
        for (const auto& p : target->AllBodyParts)
            if (p && !p->OpenWounds.empty()) out.push_back(p.get());
        return out;
    }
    int openWounds() const {
        int n = 0;
        for (BodyPart* p : wounded()) n += static_cast<int>(p->OpenWounds.size());
        return n;
    }
    Stickman* shooter = nullptr;
    Stickman* target = nullptr;
};

TEST_F(HeldFirearmTest, PressingOnAStickmanAimsThePistolFiresAndWoundsIt) {
    Firearm& pistol = arm("Handhelds/Firearms/Pistol");
    ASSERT_EQ(pistol.Hand.get(), shooter->FrontArm->Hand.get()) << "taken by the hand";
    eng::Vec2 chest = part(*target, "Chest").transform().position().xy();
    Arm& arm = *shooter->FrontArm;
    pointerDown(chest);
    frames(1);
    pointerUp();
    EXPECT_TRUE(arm.IsAiming);
    bool fired = false, flashed = false;
    for (int i = 0; i < 120 && !fired; ++i) {
        frames(1);
        fired = !pistol.ShotProjectiles.empty();
        flashed = pistol._shotParticleSystem->isPlaying();
    }
    ASSERT_TRUE(fired) << "used once the aim was reached";
    EXPECT_TRUE(flashed);
    EXPECT_EQ(sounding(pistol._useSounds), 1) << "the shot is heard";
    float aimed = pistol.transform().rotation();
    eng::Vec2 toChest = chest - arm.ShoulderPoint->transform().position().xy();
    EXPECT_LT(std::fabs(eng::deltaAngle(aimed, std::atan2(toChest.y, toChest.x) * eng::kRad2Deg)),
              pistol.Inaccuracy + 3)
        << "pointed at the pressed point";
    for (int i = 0; i < 30 && wounded().empty(); ++i) frames(1);
    ASSERT_EQ(wounded().size(), 1u) << "the bullet opened a wound";
    BodyPart& hit = *wounded().front();
    EXPECT_GT(hit.RigidBody->velocity().x, 0.5f) << "pushed away from the shooter";
    Blood* wound = hit.OpenWounds.front().get();
    ASSERT_TRUE(wound);
    seconds(0.3f);
    EXPECT_TRUE(wound->_particleSystem->isEmitting()) << "the wound bleeds";
    EXPECT_EQ(named("Pistol Shell").size(), 1u) << "a case was ejected";
    EXPECT_TRUE(projectiles().empty()) << "spent on the hit";
    EXPECT_EQ(pistol.Hand.get(), shooter->FrontArm->Hand.get()) << "still held";
}

// Every collider of the shooter ignores the bullet, or none does.
TEST_F(HeldFirearmTest, TheShooterIsSparedItsOwnBulletsUnlessTheSettingAllowsIt) {
    Firearm& pistol = arm("Handhelds/Firearms/Pistol");
    ASSERT_TRUE(pistol.Hand);
    auto shooterColliders = shooter->gameObject().getComponentsInChildren<eng::Collider>(true);
    for (float allowed : {0.0f, 1.0f}) {
        Settings::StickmansCanShootThemselves = allowed;
        pistol._fireRateTimer = 0;
        pistol.Use();
        eng::Collider& bullet =
            *pistol.ShotProjectiles.back()->getComponentInChildren<eng::Collider>(true);
        for (eng::Collider* c : shooterColliders)
            if (!c->gameObject().getComponentInParent<Firearm>())  // the gun is held in its tree
            {
                EXPECT_EQ(eng::Physics::getIgnoreCollision(*c, bullet), allowed == 0)
                    << c->gameObject().path() << ", allowed " << allowed;
            }
    }
}

// Turned round against its holder, the gun wounds it only when that is allowed.
TEST_F(HeldFirearmTest, AGunTurnedOnItsHolderHurtsItOnlyWhenAllowed) {
    for (float allowed : {0.0f, 1.0f}) {
        Settings::StickmansCanShootThemselves = allowed;
        Firearm& pistol = arm("Handhelds/Firearms/Pistol");
        ASSERT_TRUE(pistol.Hand);
        eng::Vec2 chest = part(*shooter, "Chest").transform().position().xy();
        eng::Vec2 muzzle = pistol._projectileSpawnPoint->transform().position().xy();
        eng::Vec2 back = chest - muzzle;
        pistol.RigidBody->setRotation(std::atan2(back.y, back.x) * eng::kRad2Deg);
        pistol.transform().setRotation(std::atan2(back.y, back.x) * eng::kRad2Deg);
        pistol.Use();
        seconds(0.2f);
        int wounds = 0;
        for (const auto& p : shooter->AllBodyParts)
            if (p) wounds += static_cast<int>(p->OpenWounds.size());
        EXPECT_EQ(wounds > 0, allowed > 0) << "allowed " << allowed;
        scene().destroy(&shooter->gameObject());
        scene().destroy(&target->gameObject());
        scene().destroy(&pistol.gameObject());
        frames(1);
    }
}

// Two guns of one stickman never shoot each other's bullets, whichever fires first.
TEST_F(HeldFirearmTest, TheBulletsOfTwoGunsInOneStickmansHandsIgnoreEachOther) {
    Firearm& front = arm("Handhelds/Firearms/Pistol");
    ControlPanelView::BackArmGrabPressed = true;
    Hand& backHand = *shooter->BackArm->Hand;
    Firearm& back = *spawn("Handhelds/Firearms/Pistol", backHand.transform().position().xy())
                         .getComponent<Firearm>();
    frames(3);
    ASSERT_TRUE(front.Hand);
    ASSERT_EQ(back.Hand.get(), &backHand);
    auto bulletOf = [](Firearm& gun) -> eng::Collider& {
        return *gun.ShotProjectiles.back()->getComponentInChildren<eng::Collider>(true);
    };
    front.Use();
    back.Use();
    EXPECT_TRUE(eng::Physics::getIgnoreCollision(bulletOf(front), bulletOf(back)));
    seconds(0.3f);
    back.Use();
    front.Use();
    EXPECT_TRUE(eng::Physics::getIgnoreCollision(bulletOf(back), bulletOf(front)));
}

struct HeldShotCase {
    const char* gun;
    const char* shell;
    float holdSeconds;
    int minProjectiles, maxProjectiles;  // fired while the pointer is held
    int minShells, maxShells;
};

class HeldFirearmShotTest : public HeldFirearmTest,
                            public ::testing::WithParamInterface<HeldShotCase> {};

// One press: the pistol fires once however long it is held, the shotgun once
// with a spray of pellets, the rifle a burst for as long as the press lasts.
TEST_P(HeldFirearmShotTest, APressHeldOnTheTargetFiresAsTheGunDoes) {
    const HeldShotCase& c = GetParam();
    Firearm& gun = arm(c.gun);
    ASSERT_TRUE(gun.Hand);
    eng::Vec2 chest = part(*target, "Chest").transform().position().xy();
    pointerDown(chest);
    std::vector<eng::Ref<eng::GameObject>> fired;
    for (int i = 0; i < static_cast<int>(c.holdSeconds / kFrame); ++i) {
        frames(1);
        for (const auto& p : gun.ShotProjectiles)
            if (std::find(fired.begin(), fired.end(), p) == fired.end()) fired.push_back(p);
    }
    pointerUp();
    seconds(0.6f);
    EXPECT_GE(static_cast<int>(fired.size()), c.minProjectiles);
    EXPECT_LE(static_cast<int>(fired.size()), c.maxProjectiles);
    int shells = static_cast<int>(named(c.shell).size());
    EXPECT_GE(shells, c.minShells);
    EXPECT_LE(shells, c.maxShells);
    EXPECT_GE(openWounds(), 1) << "the target was hit";
}

INSTANTIATE_TEST_SUITE_P(
    StockGuns, HeldFirearmShotTest,
    ::testing::Values(HeldShotCase{"Handhelds/Firearms/Pistol", "Pistol Shell", 1.5f, 1, 1, 1, 1},
                      HeldShotCase{"Handhelds/Firearms/Shotgun", "Shotgun Pellet Shell", 1.5f, 7, 7,
                                   1, 1},
                      HeldShotCase{"Handhelds/Firearms/Automatic Rifle", "Automatic Rifle Shell",
                                   1.5f, 5, 16, 5, 16}));

}  // namespace items_test
