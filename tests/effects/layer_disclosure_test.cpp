#include <gtest/gtest.h>

#include <cmath>

#include "effects/wounds/layer_disclosure.h"
#include "tests/effects/gore_fixture.h"

namespace effects_test {
namespace {

using namespace Quillmoor;

// One lying stickman whose parts are struck by recorded impacts.
class Disclosure : public GoreTest {
  protected:
    Stickman& lying() {
        Stickman& s = spawnStickman({0, 0.3f});
        s.transform().setRotation(90);
        seconds(1);
        return s;
    }
    // The levels an impact of squared speed `s` at the part's middle raises.
    std::vector<int> strike(BodyPart& p, float s, eng::Vec2 offset = {}) {
        std::vector<int> raised;
        auto* d = p.getComponent<LayerDisclosure>();
        d->OnDisclose.add(this, [&](int level, eng::Vec2) { raised.push_back(level); });
        d->RecordImpact(p.transform().position().xy() + offset, s);
        d->Disclose();
        d->OnDisclose.remove(this);
        return raised;
    }
    static int overlays(BodyPart& p) {
        int n = 0;
        for (const eng::Transform* c : p.transform().children())
            if (c->gameObject().name.find("Wound") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(Disclosure, ImpactsAreMeasuredAgainstTheToughnessOfEachPart) {
    struct Case {
        const char* part;
        float toughness, sqrSpeed;
        std::vector<int> levels;
    };
    const Case cases[] = {
        {"Front Upper Arm", 100, 120, {3}},
        {"Front Upper Arm", 100, 60, {}},
        {"Head", 100, 60, {2}},
        {"Head", 100, 40, {1}},
        {"Head", 100, 30, {}},
        {"Front Foot", 100, 1001, {3}},
        {"Front Foot", 100, 999, {2}},
        {"Back Foot", 100, 400, {1}},
        {"Back Foot", 100, 300, {}},
        {"Chest", 1000, 1e9f, {}},
        {"Head", 5000, 1e9f, {}},
    };
    for (const Case& c : cases) {
        Settings::BodyPartsToughness = c.toughness;
        Stickman& s = lying();
        EXPECT_EQ(strike(part(s, c.part), c.sqrSpeed), c.levels)
            << c.part << " at " << c.sqrSpeed << " against " << c.toughness;
        scene().destroy(&s.gameObject());
        frames(1);
    }
}

TEST_F(Disclosure, ADeepWoundUncoversTheLayersUnderTheSkinAndDrainsBloodAndStrength) {
    Stickman& s = lying();
    BodyPart& thigh = part(s, "Front Thigh");
    const float before = s.CurrentBlood;
    ASSERT_EQ(strike(thigh, 500), std::vector<int>{3});
    EXPECT_EQ(overlays(thigh), 1);
    EXPECT_EQ(thigh.Influence, 0) << "the hit part goes limp";
    frames(1);
    EXPECT_LT(s.CurrentBlood, before);
    EXPECT_FALSE(s.IsDead);
}

TEST_F(Disclosure, EachPartTakesOnlyItsLimitOfWoundsAndAMissStillCounts) {
    Settings::MaxImpactStainsPerObject = 4;
    Stickman& s = lying();
    BodyPart& shin = part(s, "Back Shin");
    EXPECT_TRUE(strike(shin, 500, {3, 3}).empty()) << "an overlay off the limb reports nothing";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(strike(shin, 500), std::vector<int>{3});
    EXPECT_TRUE(strike(shin, 500).empty()) << "the limit is spent";
    frames(1);
    EXPECT_EQ(overlays(shin), 3);
}

TEST_F(Disclosure, NothingShowsWithViolenceOffOrOnAnImmortalsAttachedPart) {
    struct Case {
        bool violence, immortal, tornOff;
        bool wounded;
    };
    for (const Case& c : {Case{false, false, false, false}, Case{true, true, false, false},
                          Case{true, true, true, true}}) {
        Settings::Violence = c.violence;
        Stickman& s = lying();
        s.IsImmortal = c.immortal;
        BodyPart& arm = part(s, "Back Forearm");
        if (c.tornOff) {
            s.IsImmortal = false;
            arm.TearOff(false);
            s.IsImmortal = true;
        }
        EXPECT_EQ(strike(arm, 1e4f).size(), c.wounded ? 1u : 0u)
            << c.violence << c.immortal << c.tornOff;
        if (!c.wounded) {
            EXPECT_EQ(overlays(arm), 0);
        }
        scene().destroy(&s.gameObject());
        if (c.tornOff) scene().destroy(&arm.gameObject());
        frames(1);
    }
}

// A stickman dropped from high up lands hard: the parts it lands on show what
// is under the skin, and it has lost blood.
TEST_F(Disclosure, AStickmanDroppedFromHighUpShowsItsWoundsWhereItLanded) {
    Stickman& s = spawnStickman({0, 14});
    s.transform().setRotation(80);
    frames(2);
    const float before = s.CurrentBlood;
    seconds(4);
    int wounded = 0;
    for (const auto& p : s.AllBodyParts) wounded += overlays(*p) > 0;
    EXPECT_GE(wounded, 3);
    EXPECT_LT(s.CurrentBlood, before);
    look(s.GetTorsoTransformThatIsNotTornOff()->position().xy(), 1.4f);
    auto picture = screen("dropped_from_high_up");
    if (!picture) GTEST_SKIP() << "no OpenGL";
    EXPECT_GT(bloodPixels(*picture), 30) << "the wounds show";
}

TEST_F(Disclosure, WithViolenceOffAFallFromHighUpWoundsNothingAndDrainsNoBlood) {
    Settings::Violence = 0;
    Stickman& s = spawnStickman({0, 14});
    s.transform().setRotation(80);
    frames(2);
    const float before = s.CurrentBlood;
    seconds(4);
    for (const auto& p : s.AllBodyParts) EXPECT_EQ(overlays(*p), 0) << p->gameObject().name;
    EXPECT_EQ(s.CurrentBlood, before);
}

}  // namespace
}  // namespace effects_test
