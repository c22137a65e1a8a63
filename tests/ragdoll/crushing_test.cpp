#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/services/time_stamper.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "ragdoll/on_pressure_destroyer.h"
#include "tests/effects/gore_fixture.h"

namespace ragdoll_test {
namespace {

using namespace Quillmoor;
using effects_test::GoreTest;

class Crushing : public GoreTest {
  protected:
    // Knocked out, so it stays down: only limp, it gets up again.
    Stickman& lying() {
        Stickman& s = spawnStickman({0, 0.4f});
        s.transform().setRotation(90);
        s.PoseInfluence = 0;
        s.Knockout(100);
        seconds(2);
        return s;
    }
    int crushed(Stickman& s) {
        int n = 0;
        for (const auto& p : s.AllBodyParts)
            if (!p->gameObject().activeSelf()) ++n;
        return n;
    }
};

// Two heavy crates, one on the other, dropped on a lying stickman's shins,
// at spots along them (metres toward the feet).
class WeightOnTheLegs : public Crushing, public ::testing::WithParamInterface<float> {};

TEST_P(WeightOnTheLegs, BurstsALegAndNothingVital) {
    Stickman& s = lying();
    const eng::Vec2 at =
        part(s, "Front Shin").transform().position().xy() + eng::Vec2{GetParam(), 0};
    spawn("Environment/HeavyCrate", at + eng::Vec2{0, 1.5f});
    spawn("Environment/HeavyCrate", at + eng::Vec2{0, 3.2f});
    seconds(3);
    look(at, 1.5f);
    auto picture = screen("crushed_leg");
    int legParts = 0;
    for (const auto* leg : {&s.FrontLegParts, &s.BackLegParts})
        for (const auto& p : *leg)
            if (!p->gameObject().activeSelf()) {
                ++legParts;
                EXPECT_TRUE(p->IsTornOff) << "a part that burst left the body";
            }
    EXPECT_GE(legParts, 1);
    EXPECT_EQ(crushed(s), legParts) << "only the legs were under the crates";
    EXPECT_FALSE(s.IsDead) << "a leg is not vital";
    if (picture) {
        EXPECT_GT(bloodPixels(*picture), 20) << "gore where the leg was";
    }
}

INSTANTIATE_TEST_SUITE_P(Spots, WeightOnTheLegs, ::testing::Values(-0.08f, 0.0f, 0.08f, 0.16f));

TEST_F(Crushing, NothingIsCrushedWithViolenceOffAndAHardLandingCrushesNothing) {
    {
        Settings::Violence = 0;
        Stickman& s = lying();
        spawn("Environment/HeavyCrate",
              part(s, "Front Shin").transform().position().xy() + eng::Vec2{0, 1.5f});
        seconds(2);
        EXPECT_EQ(crushed(s), 0);
        scene().destroy(&s.gameObject());
        frames(1);
    }
    Settings::Violence = 1;
    Stickman& s = spawnStickman({4, 14});
    seconds(4);
    EXPECT_EQ(crushed(s), 0) << "landing from 14 m bruises but does not burst";
}

TEST_F(Crushing, APopBurstsThePartIntoGoreUnlessViolenceIsOffOrTheStickmanImmortal) {
    struct Case {
        const char* part;
        bool violence, immortal;
        bool bursts, dies;
    };
    const Case cases[] = {{"Back Thigh", true, false, true, false},
                          {"Head", true, false, true, true},
                          {"Back Thigh", false, false, false, false},
                          {"Back Thigh", true, true, false, false}};
    for (const Case& c : cases) {
        Settings::Violence = c.violence ? 1 : 0;
        Stickman& s = lying();
        s.IsImmortal = c.immortal;
        BodyPart& p = part(s, c.part);
        const std::size_t gore = TimeStamper::AllObjects().size();
        p.getComponent<OnPressureDestroyer>()->Pop();
        frames(1);
        EXPECT_EQ(!p.gameObject().activeSelf(), c.bursts) << c.part;
        EXPECT_EQ(p.IsTornOff, c.bursts) << c.part;
        EXPECT_EQ(s.IsDead, c.dies) << c.part;
        EXPECT_EQ(TimeStamper::AllObjects().size() > gore, c.bursts) << "a gib is left";
        if (c.bursts && std::string(c.part) == "Back Thigh") {
            EXPECT_TRUE(part(s, "Back Shin").transform().parent() != &p.transform())
                << "what hung from it escapes the burst part";
            EXPECT_TRUE(part(s, "Back Shin").gameObject().activeInHierarchy());
        }
        scene().destroy(&s.gameObject());
        frames(1);
    }
}

// The destroyer reads whichever body its object has now: one added after it,
// and a new one put in place of a destroyed one.
TEST_F(Crushing, ContactsAreReadFromTheBodyTheObjectHasNow) {
    eng::GameObject& box = *scene().createObject("Box");
    box.transform().setPosition(eng::Vec2{3, 0.5f});
    box.addComponent<eng::BoxCollider>()->setSize({0.5f, 0.5f});
    auto& destroyer = *box.addComponent<OnPressureDestroyer>();
    frames(2);
    EXPECT_EQ(destroyer._contactsCount, 0) << "nothing to read without a body";
    box.addComponent<eng::RigidBody>();
    seconds(1);
    EXPECT_GT(destroyer._contactsCount, 0) << "the body added later rests on the floor";
    scene().destroy(box.getComponent<eng::RigidBody>());
    box.addComponent<eng::RigidBody>();
    box.transform().setPosition(eng::Vec2{3, 5});
    frames(1);
    EXPECT_EQ(destroyer._contactsCount, 0) << "the new body is falling, touching nothing";
    seconds(2);
    EXPECT_GT(destroyer._contactsCount, 0) << "and lands";
}

// Parts touching nothing are left unread until something, anywhere, begins
// to touch: the destroyer keeps contacts on the very frame its body lands,
// after a fall, after being lifted off by code, and after a bounce.
TEST_F(Crushing, ContactsAreKeptOnTheFrameTheBodyBeginsTouching) {
    eng::GameObject& box = *scene().createObject("Box");
    box.transform().setPosition(eng::Vec2{3, 3});
    box.addComponent<eng::BoxCollider>()->setSize({0.5f, 0.5f});
    const auto& body = *box.addComponent<eng::RigidBody>();
    const auto& destroyer = *box.addComponent<OnPressureDestroyer>();
    int landings = 0;
    for (int frame = 0; frame < 300; ++frame) {
        if (frame == 150) box.transform().setPosition(eng::Vec2{3, 2});
        const bool touchedBefore = !body.touchesNothing();
        frames(1);
        landings += !touchedBefore && !body.touchesNothing();
        ASSERT_EQ(destroyer._contactsCount > 0, !body.touchesNothing()) << "frame " << frame;
    }
    EXPECT_GE(landings, 2) << "landed after the fall and after the lift";
}

// A box that bursts as an organ does, and a weight to lay on it. Every contact
// the box has presses far over its limit, so only its sides decide.
class Squeezing : public Crushing {
  protected:
    OnPressureDestroyer& squeezable(eng::Vec2 at, bool onlySqueezes, float squeezeTime) {
        eng::GameObject& box = *scene().createObject("Squeezable");
        box.transform().setPosition(at);
        box.addComponent<eng::BoxCollider>()->setSize({0.5f, 0.5f});
        box.addComponent<eng::RigidBody>();
        auto& destroyer = *box.addComponent<OnPressureDestroyer>();
        destroyer.IsOrgan = true;
        destroyer.OnlySqueezes = onlySqueezes;
        destroyer.SqueezeTime = squeezeTime;
        destroyer.RequiredPopForce = 1e4f;
        return destroyer;
    }
    void weight(eng::Vec2 at) {
        eng::GameObject& box = *scene().createObject("Weight");
        box.transform().setPosition(at);
        box.addComponent<eng::BoxCollider>()->setSize({0.6f, 0.6f});
        box.addComponent<eng::RigidBody>();
    }
};

// A squeeze is judged by contacts kept from the frame the body last moved: a
// weight landing on a box already resting on one side must still crush it,
// and so must one that lasts on while the two sleep.
TEST_F(Squeezing, OnlyAPushFromBothSidesCrushesUnlessAnyPressDoes) {
    struct Case {
        const char* what;
        bool onlySqueezes;
        bool weighedDown;
        float squeezeTime;
        bool bursts;
    };
    const Case cases[] = {{"resting on the floor", true, false, 0, false},
                          {"resting, any press crushes", false, false, 0, true},
                          {"weighed down after resting", true, true, 0, true},
                          {"weighed down until asleep", true, true, 2.5f, true}};
    float x = 3;
    for (const Case& c : cases) {
        x += 3;
        OnPressureDestroyer& destroyer = squeezable({x, 0.3f}, c.onlySqueezes, c.squeezeTime);
        const eng::Ref<eng::GameObject> box = &destroyer.gameObject();
        const eng::Ref<eng::RigidBody> body = box->getComponent<eng::RigidBody>();
        seconds(1);
        if (c.weighedDown) {
            ASSERT_TRUE(box) << c.what << ": resting alone on one side";
            weight({x, 1.2f});
        }
        bool slept = false;
        for (int frame = 0; frame < 240 && box; ++frame) {
            frames(1);
            slept = slept || (body && !body->isAwake());
        }
        EXPECT_EQ(!box, c.bursts) << c.what;
        if (c.squeezeTime > 0) {
            EXPECT_TRUE(slept) << c.what << ": the squeeze lasted in its sleep";
        }
    }
}

TEST(PressureLimit, FollowsTheThresholdAndTheSolversPositionIterations) {
    struct Case {
        float threshold;
        int iterations;
        float limit;
    };
    const Case cases[] = {{10, 3, 14.25f}, {5, 3, 14.25f}, {20, 3, 28.5f}, {10, 8, 35.5f}};
    for (const Case& c : cases) {
        OnPressureDestroyer d;
        d.PressureThreshold = c.threshold;
        EXPECT_NEAR(d.PressureLimit(c.iterations), c.limit, 1e-4f) << c.threshold;
    }
    const std::array<float, 4> impulses{20, std::numeric_limits<float>::quiet_NaN(), 15, 1};
    EXPECT_EQ(OnPressureDestroyer::GetMinImpulse(impulses, 3), 15) << "NaN ignored, 4th unread";
    EXPECT_EQ(OnPressureDestroyer::GetMinImpulse(impulses, 0), std::numeric_limits<float>::max());
}

}  // namespace
}  // namespace ragdoll_test
