#include <string>

#include "core/settings/settings.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "items/blades/hammer.h"
#include "items/blades/penetrative.h"
#include "items/blades/saw.h"
#include "tests/ragdoll/game_fixture.h"
#include "tools/toolbar/main_panel.h"

namespace blades_test {
using namespace Quillmoor;

class BluntTest : public ragdoll_test::GameTest {
  protected:
    BluntTest() : GameTest("qm_blunt_test") {}

    // Takes the tool by its grip with the grabber and sweeps it level through
    // `to` and beyond, as fast as a hurried hand.
    void swing(eng::GameObject& tool, eng::Vec2 to) {
        MainPanel::GrabToolSelected = true;
        eng::Vec2 grip = tool.transform().position().xy() - tool.transform().right() * 0.15f;
        pointerDown(grip);
        frames(2);
        eng::Vec2 step = (to - grip) / 6.0f;
        for (int i = 1; i <= 10; ++i) {
            pointerAt(grip + step * static_cast<float>(i));
            frames(1);
        }
        pointerUp();
        frames(20);
    }
    static bool anyBroken(const Stickman& s) {
        for (const auto& p : s.AllBodyParts)
            if (p && p->IsBroken) return true;
        return false;
    }
    static int tornOff(const Stickman& s) {
        int n = 0;
        for (const auto& p : s.AllBodyParts) n += p && p->IsTornOff;
        return n;
    }
};

TEST_F(BluntTest, AHammerSwungAgainstALegBreaksTheBone) {
    Stickman& s = spawnStickman();
    seconds(1);
    eng::Vec2 shin = part(s, "Front Shin").transform().position().xy();
    eng::GameObject& hammer = spawn("Handhelds/Hammer", shin + eng::Vec2{-1.2f, 0.1f});
    frames(1);
    swing(hammer, shin);
    EXPECT_TRUE(part(s, "Front Shin").IsBroken || part(s, "Back Shin").IsBroken ||
                part(s, "Front Thigh").IsBroken || part(s, "Back Thigh").IsBroken);
}

TEST_F(BluntTest, ASawTakesAnArmOff) {
    Stickman& s = spawnStickman();
    seconds(1);
    eng::Vec2 arm = part(s, "Front Forearm").transform().position().xy();
    // Thrown teeth first at the arm.
    eng::GameObject& saw = spawn("Handhelds/Saw", arm + eng::Vec2{-1, 0.06f});
    auto* body = saw.getComponent<eng::RigidBody>();
    body->setGravityScale(0);
    body->setVelocity({4, 0});
    frames(20);
    EXPECT_GT(tornOff(s), 0);
    bool armOff = false;
    for (const char* name : {"Front Forearm", "Front Upper Arm", "Back Forearm", "Back Upper Arm",
                             "Front Hand", "Back Hand"})
        armOff = armOff || part(s, name).IsTornOff;
    EXPECT_TRUE(armOff);
}

TEST_F(BluntTest, SlowToolsAndUnbreakablePartsAreLeftAlone) {
    Stickman& s = spawnStickman();
    seconds(1);
    BodyPart& chest = part(s, "Chest");
    ASSERT_FALSE(chest.IsBreakable);
    eng::GameObject& hammer = spawn("Handhelds/Hammer", {5, 3});
    eng::GameObject& saw = spawn("Handhelds/Saw", {-5, 3});
    frames(2);
    hammer.getComponent<eng::RigidBody>()->setVelocity({10, 0});
    hammer.getComponent<Hammer>()->onTriggerEnter(
        *chest.gameObject().getComponent<eng::Collider>());
    EXPECT_FALSE(chest.IsBroken) << "no bone to break";
    saw.getComponent<eng::RigidBody>()->setVelocity({3, 0});  // squared speed 9
    BodyPart& forearm = part(s, "Front Forearm");
    saw.getComponent<Saw>()->onTriggerEnter(*forearm.gameObject().getComponent<eng::Collider>());
    EXPECT_FALSE(forearm.IsTornOff) << "too slow";
    eng::GameObject& crate = spawn("Environment/Box", {0, 6});
    saw.getComponent<eng::RigidBody>()->setVelocity({30, 0});
    saw.getComponent<Saw>()->onTriggerEnter(*crate.getComponent<eng::Collider>());
    EXPECT_EQ(tornOff(s), 0) << "not a stickman";
}

// With violence off every tool still hits, but nothing is cut, broken or torn.
TEST_F(BluntTest, ViolenceOffToolsPushButNeverWound) {
    Settings::Violence = 0;
    struct Case {
        const char* tool;
        const char* target;
    };
    for (Case c : {Case{"Handhelds/Hammer", "Front Shin"}, Case{"Handhelds/Saw", "Front Forearm"},
                   Case{"Handhelds/Knife", "Front Thigh"}}) {
        SCOPED_TRACE(c.tool);
        Stickman& s = spawnStickman();
        seconds(1);
        eng::Vec2 at = part(s, c.target).transform().position().xy();
        eng::GameObject& tool = spawn(c.tool, at + eng::Vec2{-1.2f, 0.08f});
        frames(1);
        eng::Vec2 before = part(s, c.target).transform().position().xy();
        swing(tool, at);
        EXPECT_FALSE(anyBroken(s));
        EXPECT_EQ(tornOff(s), 0);
        int wounds = 0;
        for (const auto& p : s.AllBodyParts)
            wounds += p ? static_cast<int>(p->OpenWounds.size()) : 0;
        EXPECT_EQ(wounds, 0);
        EXPECT_GT(eng::distance(part(s, c.target).transform().position().xy(), before), 0.05f)
            << "struck all the same";
        scene().destroy(&s.gameObject());
        scene().destroy(&tool);
        frames(2);
    }
}

}  // namespace blades_test
