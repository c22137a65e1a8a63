#include "engine/physics/box_collider.h"
#include "ragdoll/pose/rotate_to_surface.h"
#include "tests/ragdoll/stickman_fixture.h"

namespace ragdoll_test {
using namespace Quillmoor;

class StandingTest : public StickmanTest {
  protected:
    // On its feet: the head high above them along `upright` (degrees from straight up)
    // and the chest within `lean` of it.
    bool standing(float upright = 0, float lean = 12) {
        Stickman& s = stickman();
        eng::Vec2 feet = (part("Back Foot").transform().position().xy() +
                          part("Front Foot").transform().position().xy()) *
                         0.5f;
        eng::Vec2 up = eng::rotate({0, 1}, upright);
        float height = eng::dot(part("Head").transform().position().xy() - feet, up);
        float chest = part("Chest").transform().rotation();
        return height > 1.5f * s.transform().localScale().y &&
               std::fabs(eng::deltaAngle(chest, upright)) < lean;
    }
    bool bothFeetTouch() {
        return stickman()._backFoot->IsTouchingSomething &&
               stickman()._frontFoot->IsTouchingSomething;
    }
    // How many of the next `duration` seconds pass before the stickman stands.
    float secondsUntilStanding(float duration) {
        for (int i = 0; i < std::lround(duration / kFrame); ++i) {
            if (standing()) return i * kFrame;
            frames(1);
        }
        return duration;
    }
};

TEST_F(StandingTest, AFreshStickmanStandsForAMinuteWithTheDefaultInfluence) {
    Stickman& s = spawn();
    EXPECT_EQ(s.PoseInfluence, 0.5f);
    seconds(1);
    for (int second = 1; second <= 60; ++second) {
        ASSERT_TRUE(standing(0, 6)) << "fell at " << second << " s";
        ASSERT_TRUE(bothFeetTouch()) << second << " s";
        seconds(1);
    }
    ASSERT_EQ(s.ConnectedBodyParts.size(), 16u);
    for (const auto& p : s.ConnectedBodyParts) {
        EXPECT_NEAR(p->Influence, s.PoseInfluence, 1e-5f) << p->gameObject().name;
        EXPECT_LT(std::fabs(eng::deltaAngle(p->transform().rotation(), p->ReferenceAngle)), 8)
            << p->gameObject().name << " keeps its pose";
    }
}

TEST_F(StandingTest, PulledOverItGetsUpAgain) {
    spawn();
    seconds(1);
    auto& tug = pull(part("Head"), part("Head").transform().position().xy() + eng::Vec2{-2.5f, -2});
    seconds(0.8f);
    scene.destroy(&tug);
    frames(1);
    EXPECT_LT(part("Head").transform().position().y, 0.8f) << "down on the floor";
    EXPECT_LT(secondsUntilStanding(8), 8) << "and up again";
    seconds(3);
    EXPECT_TRUE(standing());
}

TEST_F(StandingTest, ItGetsUpFromLyingOnItsBackOrItsFront) {
    for (float lying : {88.0f, -88.0f}) {
        SCOPED_TRACE(lying);
        Stickman& s = spawn({0, 0.3f});
        s.transform().setRotation(lying);
        frames(1);
        ASSERT_FALSE(standing()) << "lying to begin with";
        // It springs up, sways a while and settles.
        seconds(8);
        EXPECT_TRUE(standing(0, 3));
        scene.destroy(stickmanObject.get());
        frames(1);
    }
}

// A long rough ramp high above the floor, and a stickman on it at right angles.
class SlopeTest : public StandingTest {
  protected:
    void standOnRamp(float degrees) {
        ramp = scene.createObject("Ramp");
        ramp->transform().setRotation(degrees);
        ramp->transform().setPosition(eng::Vec2{0, 5});
        auto* box = ramp->addComponent<eng::BoxCollider>();
        box->setSize({30, 1});
        box->setFriction(1);
        spawn({0, 5.05f + 0.5f / std::cos(degrees * eng::kDeg2Rad)});
        stickman().transform().setRotation(degrees);
        seconds(4);
    }
    void clearRamp() {
        scene.destroy(ramp);
        scene.destroy(stickmanObject.get());
        frames(1);
    }
    eng::GameObject* ramp = nullptr;
};

TEST_F(SlopeTest, OnAGentleSlopeTheFeetLieOnItAndTheBodyStandsOnASteepOneNot) {
    struct Case {
        float slope;
        bool stands;
    };
    for (Case c : {Case{30, true}, Case{-30, true}, Case{60, false}, Case{-60, false}}) {
        SCOPED_TRACE(c.slope);
        standOnRamp(c.slope);
        float back = part("Back Foot").transform().rotation();
        float front = part("Front Foot").transform().rotation();
        if (c.stands) {
            EXPECT_NEAR(eng::deltaAngle(back, c.slope), 0, 3);
            EXPECT_NEAR(eng::deltaAngle(front, c.slope), 0, 3);
            EXPECT_TRUE(bothFeetTouch());
            EXPECT_TRUE(standing(c.slope));
            EXPECT_GT(part("Hips").transform().position().y, 5) << "still on the ramp";
        } else {
            EXPECT_GT(std::fabs(eng::deltaAngle(back, c.slope)), 20) << "no foot holds on";
            EXPECT_LT(part("Hips").transform().position().y, 3) << "it came down the ramp";
        }
        clearRamp();
    }
}

}  // namespace ragdoll_test
