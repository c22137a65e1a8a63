#include <functional>

#include "effects/blood/blood.h"
#include "engine/render/particle_system.h"
#include "tests/ragdoll/stickman_fixture.h"

namespace ragdoll_test {
using namespace Quillmoor;

class BodyPartDamageTest : public StickmanTest {
  protected:
    // A stickman lying still, past its first frame.
    Stickman& restingStickman() {
        Stickman& s = spawn();
        seconds(4);
        deaths = 0;
        s.HasDied.add(this, [this] { ++deaths; });
        return s;
    }
    float bloodOf(Stickman& s) {
        float sum = 0;
        for (const auto& p : s.AllBodyParts) sum += p->BloodLeft();
        return sum;
    }
    int objectsNamed(const std::string& name) {
        int n = 0;
        for (eng::GameObject* root : scene.roots()) n += countIn(*root, name);
        return n;
    }
    int countIn(eng::GameObject& o, const std::string& name) {
        int n = o.name == name && !o.destroyRequested() ? 1 : 0;
        for (eng::Transform* c : o.transform().children()) n += countIn(c->gameObject(), name);
        return n;
    }
    int deaths = 0;
};

TEST_F(BodyPartDamageTest, AnOpenWoundBleedsEveryPartAtTheSetRateUntilTheCharacterDies) {
    Settings::HumanInitialBloodAmount = 250;  // a short life to bleed out
    Stickman& s = restingStickman();
    BodyPart& thigh = part("Front Thigh");
    thigh.AddOpenWound(thigh.transform(), thigh.transform().position().xy());
    ASSERT_EQ(thigh.OpenWounds.size(), 1u);
    EXPECT_EQ(thigh.OpenWounds[0]->gameObject().transform().parent(), &thigh.transform());
    EXPECT_EQ(objectsNamed("Blood Burst(Clone)"), 1);
    EXPECT_FALSE(s.IsDead) << "a thigh is not vital";

    std::vector<float> before;
    ASSERT_EQ(s.AllBodyParts.size(), 16u);
    for (const auto& p : s.AllBodyParts) before.push_back(p->BloodLeft());
    seconds(1);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(before[i] - s.AllBodyParts[i]->BloodLeft(), 2.5f, 1e-3f)
            << s.AllBodyParts[i]->gameObject().name << " loses 2.5 a second";
    EXPECT_TRUE(thigh.OpenWounds[0]->_particleSystem->isPlaying());

    float largest = 0;
    for (const auto& p : s.AllBodyParts) largest = std::max(largest, p->BloodLeft());
    seconds(largest / 2.5f - 0.1f);
    EXPECT_FALSE(s.IsDead);
    seconds(0.2f);
    EXPECT_TRUE(s.IsDead);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(bloodOf(s), 0) << "no part is left below zero";
    EXPECT_FALSE(s._pose->activeSelf()) << "bled out: the pose goes in the same frame";
    frames(1);
    EXPECT_FALSE(thigh.OpenWounds[0]->_particleSystem->isPlaying()) << "nothing left to bleed";
}

// The character adds its blood up again only after something changed it:
// each way its parts' blood, or its parts, can change must reach the total.
TEST_F(BodyPartDamageTest, EveryChangeOfBloodKeepsTheCharactersTotalTheSumOfItsParts) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"an open wound bleeding",
         [&] {
             BodyPart& thigh = part("Front Thigh");
             thigh.AddOpenWound(thigh.transform(), thigh.transform().position().xy());
         }},
        {"a hit", [&] { part("Chest").Hit(1, part("Chest").transform().position().xy()); }},
        {"a limb torn off", [&] { part("Back Upper Arm").TearOff(false); }},
        {"a limb torn off that does not bleed",
         [&] {
             Settings::BloodLossPerSecondFromOpenWound = 0;
             part("Front Upper Arm").TearOff(false);
         }},
        {"blood given back",
         [&] { part("Hips").SetBlood(part("Hips")._initialAmountOfBlood * 2); }},
        {"a part destroyed", [&] { scene.destroy(&part("Front Hand").gameObject()); }},
    };
    float x = -14;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stickman& s = spawn({x += 5, 0.02f});
        frames(2);
        const float before = s.CurrentBlood;
        c.change();
        frames(3);
        // The character counts before its parts bleed in a frame: once the
        // wounds are closed it has caught up.
        for (const auto& p : s.AllBodyParts)
            if (p) p->CloseAllOpenWounds();
        frames(2);
        float sum = 0;
        for (const auto& p : s.ConnectedBodyParts)
            if (p) sum += p->BloodLeft();
        EXPECT_NE(sum, before) << "the change changed the total";
        EXPECT_EQ(s.CurrentBlood, sum);
    }
}

TEST_F(BodyPartDamageTest, AWoundOnAVitalPartKillsAtOnceEvenWithNoBloodLeftInIt) {
    Stickman& s = restingStickman();
    BodyPart& head = part("Head");
    head.SetBlood(0);
    head.AddOpenWound(head.transform(), head.transform().position().xy());
    EXPECT_TRUE(s.IsDead);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(head.OpenWounds.empty()) << "a bloodless part does not bleed";
    part("Chest").AddOpenWound(part("Chest").transform(),
                               part("Chest").transform().position().xy());
    EXPECT_EQ(deaths, 1) << "a character dies once";
    frames(1);
    EXPECT_TRUE(s._pose->activeSelf()) << "a wound leaves the pose until revival";
}

TEST_F(BodyPartDamageTest, HitsDrainBloodAndFromLevelTwoMakeThePartLimpWithABurst) {
    struct Case {
        int level;
        bool drains, limp;
    };
    for (Case c :
         {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}, Case{3, true, true}}) {
        SCOPED_TRACE(c.level);
        Stickman& s = restingStickman();
        BodyPart& chest = part("Chest");
        float before = bloodOf(s);
        int bursts = objectsNamed("Blood Burst(Clone)");
        float influence = chest.Influence;
        chest.Hit(c.level, chest.transform().position().xy());
        // A hit drains a per-second rate for one frame, from every part of the body.
        float expected = c.drains ? 16 * Settings::BloodLossOnHit * c.level * kFrame : 0;
        EXPECT_NEAR(before - bloodOf(s), expected, 1e-3f);
        EXPECT_EQ(chest.Influence, c.limp ? 0 : influence);
        EXPECT_EQ(objectsNamed("Blood Burst(Clone)") - bursts, c.limp ? 1 : 0);
        EXPECT_FALSE(s.IsDead) << "hits only drain";
        scene.destroy(stickmanObject.get());
        frames(1);
    }
}

TEST_F(BodyPartDamageTest, AnImmortalCharacterIgnoresDamageToItsAttachedParts) {
    Stickman& s = restingStickman();
    s.IsImmortal = true;
    BodyPart& head = part("Head");
    float before = bloodOf(s);
    head.Hit(3, head.transform().position().xy());
    head.AddOpenWound(head.transform(), head.transform().position().xy());
    head.Break();
    head.TearOff(false);
    EXPECT_EQ(bloodOf(s), before);
    EXPECT_TRUE(head.OpenWounds.empty());
    EXPECT_FALSE(head.IsBroken);
    EXPECT_FALSE(head.IsTornOff);
    EXPECT_FALSE(s.IsDead);
    frames(1);
    EXPECT_EQ(joint(head).breakForce(), eng::kInfinity) << "nor does force tear its joints";

    for (const auto& p : s.AllBodyParts) p->SetBlood(0);
    frames(2);
    EXPECT_EQ(s.CurrentBlood, 0);
    EXPECT_FALSE(s.IsDead) << "it does not bleed to death either";
}

TEST_F(BodyPartDamageTest, APartTornOffAnImmortalCharacterTakesDamageAgain) {
    Stickman& s = restingStickman();
    BodyPart& hand = part("Back Hand");
    hand.TearOff(false);
    s.IsImmortal = true;
    hand.CloseAllOpenWounds();
    hand.AddOpenWound(hand.transform(), hand.transform().position().xy());
    EXPECT_EQ(hand.OpenWounds.size(), 1u);
    hand.Break();
    EXPECT_FALSE(hand.IsBroken) << "a torn-off bone no longer breaks";
}

TEST_F(BodyPartDamageTest, WithViolenceOffNothingHurts) {
    Stickman& s = restingStickman();
    Settings::Violence = 0;
    for (const char* name : {"Head", "Front Shin"}) {
        BodyPart& p = part(name);
        float influence = p.Influence;
        p.Hit(3, p.transform().position().xy());
        p.AddOpenWound(p.transform(), p.transform().position().xy());
        p.Break();
        p.TearOff(false);
        EXPECT_TRUE(p.OpenWounds.empty());
        EXPECT_FALSE(p.IsBroken);
        EXPECT_FALSE(p.IsTornOff);
        EXPECT_EQ(p.Influence, influence);
    }
    EXPECT_FALSE(s.IsDead);
    frames(1);
    for (const auto& p : s.AllBodyParts)
        if (p->_hingeJoint) {
            EXPECT_EQ(p->_hingeJoint->breakForce(), eng::kInfinity);
        }
}

TEST_F(BodyPartDamageTest, ClosingWoundsStopsTheirBleedingOldestFirst) {
    Stickman& s = restingStickman();
    BodyPart& shin = part("Back Shin");
    for (int i = 0; i < 3; ++i)
        shin.AddOpenWound(shin.transform(), shin.transform().position().xy());
    ASSERT_EQ(shin.OpenWounds.size(), 3u);
    eng::Ref<Blood> oldest = shin.OpenWounds[0], second = shin.OpenWounds[1];
    shin.CloseOpenWound();
    EXPECT_EQ(shin.OpenWounds.size(), 2u);
    EXPECT_EQ(shin.OpenWounds[0], second);
    EXPECT_FALSE(oldest->_particleSystem->isEmitting());
    frames(1);
    EXPECT_FALSE(oldest) << "its effect is gone";
    float before = bloodOf(s);
    seconds(1);
    EXPECT_NEAR(before - bloodOf(s), 16 * 2 * 2.5f, 0.01f) << "two wounds bleed";
    shin.CloseAllOpenWounds();
    EXPECT_TRUE(shin.OpenWounds.empty());
    shin.CloseOpenWound();  // none left: nothing happens
    before = bloodOf(s);
    seconds(1);
    EXPECT_EQ(bloodOf(s), before);
}

TEST_F(BodyPartDamageTest, ABoneBentFarPastItsLimitsBreaksAndAVitalOneKills) {
    Stickman& s = restingStickman();
    BodyPart& forearm = part("Front Forearm");  // widens its limits when broken
    BodyPart& thigh = part("Back Thigh");       // swings free when broken
    AngleLimits forearmLimits{joint(forearm).lowerAngle(), joint(forearm).upperAngle()};
    // Turned 100 degrees past the lower limit, more than the 45 a bone allows,
    // with time stopped so the joint cannot swing back first.
    eng::Time::setTimeScale(0);
    for (BodyPart* p : {&forearm, &thigh}) {
        eng::RigidBody& parent = *joint(*p).connectedBody();
        float bent =
            parent.rotation() - (joint(*p).lowerAngle() - 100 + joint(*p).referenceAngle());
        body(*p).setRotation(bent);
    }
    frames(1);
    eng::Time::setTimeScale(1);
    EXPECT_TRUE(forearm.IsBroken);
    EXPECT_TRUE(joint(forearm).useLimits());
    EXPECT_EQ(joint(forearm).lowerAngle(), forearmLimits.min - 45);
    EXPECT_EQ(joint(forearm).upperAngle(), forearmLimits.max + 45);
    EXPECT_TRUE(thigh.IsBroken);
    EXPECT_FALSE(joint(thigh).useLimits());
    EXPECT_FALSE(s.IsDead);

    part("Head").Break();
    EXPECT_TRUE(s.IsDead) << "a broken neck kills";
    EXPECT_EQ(deaths, 1);
}

}  // namespace ragdoll_test
