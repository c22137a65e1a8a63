#include <functional>

#include "effects/blood/blood.h"
#include "tests/ragdoll/stickman_fixture.h"

namespace ragdoll_test {
using namespace Quillmoor;

class TearOffTest : public StickmanTest {
  protected:
    Stickman& restingStickman() {
        Stickman& s = spawn();
        seconds(4);
        return s;
    }
    // Flicks the pointer from a part to a point `reach` away and holds it
    // there for up to `limit` seconds; true when something tore.
    bool yank(BodyPart& p, eng::Vec2 reach, float limit = 1) {
        Stickman& s = *p.Stickman;
        std::size_t parts = s.ConnectedBodyParts.size();
        pull(p, p.transform().position().xy() + reach);
        for (int i = 0; i < std::lround(limit / kFrame); ++i) {
            frames(1);
            if (s.ConnectedBodyParts.size() != parts) return true;
        }
        return false;
    }
    // The part of a limb nearest the body that was torn off.
    BodyPart* tornPart(const std::vector<eng::Ref<BodyPart>>& limb) {
        for (const auto& p : limb)
            if (p->IsTornOff) return p.get();
        return nullptr;
    }
};

TEST_F(TearOffTest, AYankedLegTearsOffAndBothSidesOfTheTearBleed) {
    Stickman& s = restingStickman();
    ASSERT_TRUE(yank(part("Front Foot"), {7, 3}));
    BodyPart* torn = tornPart(s.FrontLegParts);
    ASSERT_NE(torn, nullptr);
    // The torn part and everything below it leave the body; what is above stays.
    BodyPart* stump = &part("Hips");
    bool below = false;
    ASSERT_EQ(s.FrontLegParts.size(), 3u);
    for (const auto& p : s.FrontLegParts) {
        if (p.get() == torn) below = true;
        if (!below) stump = p.get();
        EXPECT_EQ(p->DisconnectedFromHead, below) << p->gameObject().name;
        EXPECT_EQ(connected(s, *p), !below) << p->gameObject().name;
    }
    EXPECT_EQ(torn->transform().parent(), nullptr) << "the piece is loose in the scene";
    EXPECT_EQ(part("Front Foot").transform().root()->gameObject().name,
              part("Front Foot").IsTornOff ? "Front Foot" : torn->gameObject().name);
    EXPECT_FALSE(torn->_hingeJoint) << "the broken joint is gone";
    EXPECT_EQ(torn->OpenWounds.size(), 1u);
    EXPECT_EQ(stump->OpenWounds.size(), 1u) << stump->gameObject().name << " bleeds too";
    EXPECT_FALSE(s.IsDead) << "a leg is not vital";
    // Each part now drains only the piece it is in.
    ASSERT_EQ(s.AllBodyParts.size(), 16u);
    for (const auto& p : s.AllBodyParts) {
        EXPECT_FALSE(p->_connectedBodyParts.empty()) << p->gameObject().name;
        for (const auto& drained : p->_connectedBodyParts)
            EXPECT_EQ(drained->transform().root(), p->transform().root()) << p->gameObject().name;
    }
    EXPECT_EQ(part("Hips")._connectedBodyParts.size(), s.ConnectedBodyParts.size());

    seconds(2);
    EXPECT_GT(distance(torn->transform().position().xy(), stump->transform().position().xy()), 1)
        << "nothing holds the piece to the body";
}

// Only the head is vital: the shoulder's wound lands on the chest, which bleeds
// the body out over time, and the stickman lives until its blood is gone.
TEST_F(TearOffTest, AnArmTornOffLeavesTheStickmanAliveUntilItBleedsOut) {
    Settings::HumanInitialBloodAmount = 300;  // bled out in seconds, not minutes
    Stickman& s = restingStickman();
    ASSERT_TRUE(yank(part("Back Hand"), {-12.5f, 6.5f}));
    EXPECT_TRUE(part("Back Upper Arm").IsTornOff);
    EXPECT_EQ(part("Chest").OpenWounds.size(), 1u);
    EXPECT_EQ(part("Back Upper Arm").OpenWounds.size(), 1u) << "both sides of the tear bleed";
    EXPECT_FALSE(s.IsDead);
    const float before = s.CurrentBlood;
    seconds(2);
    EXPECT_FALSE(s.IsDead);
    EXPECT_LT(s.CurrentBlood, before);
    seconds(20);
    EXPECT_TRUE(s.IsDead) << "bled out: " << s.CurrentBlood;
}

TEST_F(TearOffTest, TearingTheHeadOffKillsAtOnce) {
    Stickman& s = restingStickman();
    part("Head").TearOff(false);
    EXPECT_TRUE(s.IsDead);
}

TEST_F(TearOffTest, ASeveredPieceBleedsTenTimesFasterSharedOverItsParts) {
    Stickman& s = restingStickman();
    BodyPart& upperArm = part("Front Upper Arm");
    upperArm.TearOff(false);
    ASSERT_EQ(upperArm.OpenWounds.size(), 1u);
    std::vector<float> piece, body;
    ASSERT_EQ(s.FrontArmParts.size(), 3u);
    for (const auto& p : s.FrontArmParts) piece.push_back(p->BloodLeft());
    BodyPart& chest = part("Chest");
    float chestBefore = chest.BloodLeft();
    seconds(1);
    for (std::size_t i = 0; i < piece.size(); ++i)
        EXPECT_NEAR(piece[i] - s.FrontArmParts[i]->BloodLeft(), 25, 0.01f)
            << s.FrontArmParts[i]->gameObject().name;
    EXPECT_NEAR(chestBefore - chest.BloodLeft(), 2.5f, 0.01f)
        << "the body bleeds at the usual rate";
}

TEST_F(TearOffTest, WithViolenceOffNoForceTearsALimb) {
    Settings::Violence = 0;
    Stickman& s = restingStickman();
    EXPECT_FALSE(yank(part("Front Hand"), {-25, 12}, 2));
    EXPECT_EQ(s.ConnectedBodyParts.size(), 16u);
    ASSERT_EQ(s.AllBodyParts.size(), 16u);
    for (const auto& p : s.AllBodyParts) {
        EXPECT_FALSE(p->IsTornOff) << p->gameObject().name;
        if (p->_hingeJoint) {
            EXPECT_EQ(p->_hingeJoint->breakForce(), eng::kInfinity);
        }
    }
}

TEST_F(TearOffTest, TheTearOffLimitGrowsWithTheSquaredScale) {
    Stickman& s = spawn();
    s.transform().setLocalScale({1, 1, 1});  // before the parts' first frame
    frames(1);
    BodyPart& shin = part("Back Shin");
    const float first = shin._tearOffLimit;
    EXPECT_EQ(first,
              Settings::MinForceNeededToTearOffBodyPart * shin._tearOffLimitOverrideMultiplier);
    EXPECT_GT(shin._tearOffLimitOverrideMultiplier, 1) << "a shin holds on harder than a thigh";
    EXPECT_EQ(shin.InitialLossyScale, 3);
    s.transform().setLocalScale({2, 2, 1});
    frames(1);
    EXPECT_NEAR(shin._tearOffLimit, first * (4 + 4 + 1) / 3, 1e-2f);
    EXPECT_NEAR(joint(shin).breakForce(), shin._tearOffLimit, 1e-2f);

    Settings::MinForceNeededToTearOffBodyPart = 100000;  // at the threshold: unlimited
    Stickman& other = spawn({3, 0.02f});
    frames(1);
    ASSERT_EQ(other.AllBodyParts.size(), 16u);
    for (const auto& p : other.AllBodyParts)
        EXPECT_EQ(p->_tearOffLimit, eng::kInfinity) << p->gameObject().name;
}

// The limit is worked out again only after some scale changed: each way a
// part's world scale can change must reach it.
TEST_F(TearOffTest, TheTearOffLimitFollowsEveryWayThePartsScaleChanges) {
    eng::GameObject* giant = scene.createObject("Giant");
    giant->transform().setLocalScale({3, 3, 1});
    struct Case {
        const char* what;
        void (*change)(eng::Transform& giant, BodyPart&);
    };
    const Case cases[] = {
        {"the part grown",
         [](eng::Transform&, BodyPart& p) {
             p.transform().setLocalScale({2, 2, 1});
         }},
        {"its parent grown",
         [](eng::Transform&, BodyPart& p) {
             p.transform().parent()->setLocalScale({1.5f, 1.5f, 1});
         }},
        {"moved under a grown object",
         [](eng::Transform& giant, BodyPart& p) { p.transform().setParent(&giant, false); }},
    };
    float x = -12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spawn({x += 6, 0.02f});
        frames(2);
        BodyPart& shin = part("Back Shin");
        const float first = shin._tearOffLimit;
        ASSERT_EQ(shin.InitialLossyScale, shin.transform().lossyScale().sqrMagnitude());
        c.change(giant->transform(), shin);
        frames(1);
        const float grown = shin.transform().lossyScale().sqrMagnitude() / shin.InitialLossyScale;
        ASSERT_GT(grown, 1);
        EXPECT_FLOAT_EQ(shin._tearOffLimit, first * grown);
    }
}

// Each thing a joint's break force depends on, and a break force set from
// outside, reaches the joint by the next frame.
TEST_F(TearOffTest, TheBreakForceFollowsEachChangeItDependsOn) {
    Stickman& s = restingStickman();
    BodyPart& shin = part("Back Shin");
    eng::HingeJoint& hinge = joint(shin);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"at rest", [] {}},
        {"violence turned off", [] { Settings::Violence = 0; }},
        {"violence turned on", [] { Settings::Violence = 1; }},
        {"the character made immortal", [&] { s.IsImmortal = true; }},
        {"the character made mortal", [&] { s.IsImmortal = false; }},
        {"the part grown",
         [&] {
             shin.transform().setLocalScale({2, 2, 1});
         }},
        {"the joint's break force set from outside", [&] { hinge.setBreakForce(1e9f); }},
        {"the part given another joint",
         [&] {
             eng::GameObject* other = scene.createObject("Other Hinge");
             other->addComponent<eng::RigidBody>();
             shin._hingeJoint = other->addComponent<eng::HingeJoint>();
         }},
        {"the part given its own joint back", [&] { shin._hingeJoint = &hinge; }},
        {"the joint kept whole for a turn",
         [&] {
             shin.PreventBreakingWhileJointIsBusy();
             frames(1);
             shin.IsJointBusyRotating = false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        frames(1);
        ASSERT_TRUE(shin._hingeJoint) << "still whole";
        bool guarded = !Settings::Violence.on() || s.IsImmortal;
        EXPECT_EQ(joint(shin).breakForce(), guarded ? eng::kInfinity : shin._tearOffLimit);
    }
}

// Scales of objects without physics are not counted, so a part on one looks
// at its scale every time.
TEST_F(TearOffTest, APartWithoutABodySeesItsScaleChangeUncounted) {
    eng::GameObject* loose = scene.createObject("Loose");
    BodyPart& part = *loose->addComponent<BodyPart>();
    EXPECT_EQ(part.SquaredScale(), 3);
    const auto counted = eng::Transform::physicsScaleChanges();
    loose->transform().setLocalScale({2, 2, 1});
    ASSERT_EQ(eng::Transform::physicsScaleChanges(), counted);
    EXPECT_EQ(part.SquaredScale(), 9);
}

TEST_F(TearOffTest, TearingOffTheHipsTakesTheNavelAndKills) {
    Stickman& s = restingStickman();
    BodyPart& hips = part("Hips");
    BodyPart& navel = part("Navel");
    hips.TearOff(false);
    EXPECT_TRUE(hips.IsTornOff);
    EXPECT_TRUE(navel.IsTornOff) << "the hips' own joint is the navel's";
    EXPECT_FALSE(navel._hingeJoint->inWorld()) << "let go at once";
    EXPECT_EQ(navel.transform().parent(), nullptr);
    EXPECT_TRUE(s.IsDead) << "the head goes with the navel";
    EXPECT_FALSE(hips.OpenWounds.empty()) << "the navel's joint's neighbour bleeds";
    EXPECT_FALSE(navel.OpenWounds.empty());
    ASSERT_EQ(s.BackLegParts.size(), 3u);
    for (const auto& p : s.BackLegParts) EXPECT_FALSE(connected(s, *p));
    EXPECT_EQ(hips._connectedBodyParts.size(), 7u) << "the hips and both legs";
    EXPECT_EQ(s.GetTorsoTransformThatIsNotTornOff(), &part("Chest").transform());

    hips.TearOff(false);  // already off: nothing more happens
    EXPECT_EQ(hips.OpenWounds.size(), 2u);
}

TEST_F(TearOffTest, ACrushedChestTakesBothArmsWithIt) {
    Stickman& s = restingStickman();
    part("Chest").TearOff(true);
    for (const auto* arm : {&s.FrontArmParts, &s.BackArmParts}) {
        ASSERT_EQ(arm->size(), 3u);
        for (const auto& p : *arm) {
            EXPECT_TRUE(p->DisconnectedFromHead) << p->gameObject().name;
            EXPECT_FALSE(connected(s, *p)) << p->gameObject().name;
        }
    }
    EXPECT_TRUE(s.IsDead);
}

}  // namespace ragdoll_test
