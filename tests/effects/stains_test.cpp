#include <gtest/gtest.h>

#include <algorithm>

#include "core/services/fade_and_destroy.h"
#include "effects/blood/blood.h"
#include "effects/stains/splat_on_collision.h"
#include "engine/render/particle_system.h"
#include "tests/effects/gore_fixture.h"

namespace effects_test {
namespace {

using namespace Quillmoor;

// A stickman near the left wall loses its front arm, which flies at the wall:
// the shoulder and the tumbling arm spurt blood onto the floor, the wall, the
// arm and the body.
TEST_F(GoreTest, ATornOffArmSpurtsBloodThatStainsTheFloorTheWallAndTheBody) {
    Stickman& s = spawnStickman({-17.5f, 0.02f});
    seconds(1);
    BodyPart& arm = part(s, "Front Upper Arm");
    arm.TearOff(false);
    arm.RigidBody->setVelocity({-9, 7});
    seconds(4);
    EXPECT_GT(stainsOn("Floor"), 5);
    EXPECT_GT(stainsOn("Left Wall"), 0);
    EXPECT_GT(stainsOn("Front Upper Arm"), 0);
    EXPECT_GT(stainsOn("Chest") + stainsOn("Head") + stainsOn("Navel"), 0);
    EXPECT_FALSE(s.IsDead) << "an arm is not vital";
    look({-18.5f, 1.5f}, 2);
    auto picture = screen("torn_arm_stains");
    if (!picture) GTEST_SKIP() << "no OpenGL";
    // The floor's top edge is at y = 0: a band of the picture over it.
    const int floorRow = picture->height() / 2 - picture->height() * 1.5f / 4;
    EXPECT_GT(bloodPixels(*picture, 0, floorRow - 12, picture->width(), floorRow + 2), 20)
        << "stains on the floor";
    EXPECT_EQ(bloodPixels(*picture, 0, 0, 300, picture->height()), 0)
        << "none beyond the wall's face: they are clipped to the wall's sprite";
}

struct StainCase {
    const char* name;
    float chance, maxTotal;
    bool removeAutomatically;
};

// Blood from one wound over an open floor, with the stain settings at work.
class StainSettings : public GoreTest, public ::testing::WithParamInterface<StainCase> {
  protected:
    void bleedOnTheFloor(float secondsOfBleeding) {
        Settings::StainPerDropChance = GetParam().chance;
        Settings::MaxTotalSplats = GetParam().maxTotal;
        Settings::RemoveStainsAutomatically = GetParam().removeAutomatically ? 1 : 0;
        Settings::StainRemovingDelay = 3;
        Stickman& s = spawnStickman({0, 0.02f});
        seconds(0.5f);
        part(s, "Front Upper Arm").TearOff(false);
        // Watch the oldest stain: it must be the first to go while the list is full.
        for (int frame = 0; frame < int(secondsOfBleeding / kFrame); ++frame) {
            frames(1);
            EXPECT_LE(stains(), GetParam().maxTotal);
            firstStains.insert(firstStains.end(), Splatter::SplatsRenderers().begin(),
                               Splatter::SplatsRenderers().end());
        }
    }
    std::vector<eng::Ref<eng::SpriteRenderer>> firstStains;
};

TEST_P(StainSettings, StainsFollowTheirSettings) {
    const StainCase& c = GetParam();
    bleedOnTheFloor(2);
    if (c.chance == 0) {
        EXPECT_EQ(stains(), 0);
        EXPECT_TRUE(scene().findWithTag("Splat").empty());
        return;
    }
    EXPECT_GT(stains(), 0);
    if (c.maxTotal < 20) {
        EXPECT_EQ(stains(), int(c.maxTotal)) << "full, one retired for each new one";
        // The list holds the newest; what left it first was made first.
        const auto& live = Splatter::SplatsRenderers();
        for (std::size_t i = 1; i < live.size(); ++i)
            EXPECT_LT(live[i - 1]->drawSequence(), live[i]->drawSequence());
        const std::uint64_t newestRetired = live.front()->drawSequence();
        for (const auto& r : firstStains) {
            if (!r) continue;
            const bool listed = std::find(live.begin(), live.end(), r) != live.end();
            EXPECT_EQ(r->getComponent<FadeAndDestroy>()->RemoveAutomatically, !listed)
                << "retired stains fade at once, listed ones stay";
            if (!listed) {
                EXPECT_LT(r->drawSequence(), newestRetired);
            }
        }
    }
    const int before = stains();
    seconds(2.5f);  // past the delay and the fade
    const int survivors = [&] {
        int n = 0;
        for (const auto& r : firstStains)
            if (r) ++n;
        return n;
    }();
    if (c.removeAutomatically) {
        EXPECT_LT(survivors, static_cast<int>(firstStains.size())) << "old stains faded away";
    } else if (c.maxTotal >= 2000) {
        EXPECT_GE(stains(), before) << "without automatic removal stains stay";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stains, StainSettings,
    ::testing::Values(StainCase{"NoChanceNoStains", 0, 2000, false},
                      StainCase{"EveryDropMayStainAndStainsStay", 100, 2000, false},
                      StainCase{"StainsFadeAfterTheirDelay", 50, 2000, true},
                      StainCase{"TheLimitRetiresTheOldestFirst", 100, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Anything that carries SplatOnCollision stains what it hits, clipped to it.
TEST_F(GoreTest, AStainingObjectStainsWhatItFallsOn) {
    eng::GameObject& ball = spawn("Environment/Ball", {0, 2});
    ball.addComponent<SplatOnCollision>()->_templates = {{"Effects/Stain2"}};
    seconds(1.5f);
    EXPECT_GT(stainsOn("Floor"), 0);
}

// Drops fall with the world's gravity, whichever way it points.
TEST_F(GoreTest, BloodFallsWithTheWorldsGravity) {
    struct Case {
        float gravity, modifier;
    };
    for (const Case& c : {Case{-10, 1}, Case{0, 0}, Case{10, -1}}) {
        Settings::Gravity = c.gravity;
        eng::GameObject& wound = spawn("Effects/Bleeding", {0, 3});
        frames(2);
        EXPECT_FLOAT_EQ(wound.getComponent<eng::ParticleSystem>()->gravityModifier, c.modifier);
        scene().destroy(&wound);
    }
}

// The masks mirror with the body, so the stains on it stay on it.
TEST_F(GoreTest, StainsOnABodyStayOnItWhenItTurnsRound) {
    Stickman& s = spawnStickman();
    seconds(1);
    BodyPart& head = part(s, "Head");
    Splatter& splatter = *head.getComponent<Splatter>();
    const eng::Vec2 middle = head.transform().position().xy();
    // Half on the head and half beside it: only the half on it shows.
    for (eng::Vec2 at : {eng::Vec2{-0.06f, -0.05f}, eng::Vec2{0.16f, 0}})
        ASSERT_NE(splatter.AddSplat({"Effects/Stain1"}, {middle + at, 0}, false), nullptr);
    look(middle, 0.4f);
    auto before = screen("stains_before_turning");
    if (!before) GTEST_SKIP() << "no OpenGL";
    s.Flip();
    frames(2);
    look(head.transform().position().xy(), 0.4f);
    auto after = screen("stains_after_turning");
    const int was = bloodPixels(*before), is = bloodPixels(*after);
    EXPECT_GT(was, 200);
    EXPECT_GT(is, was * 3 / 4) << "still on the head";
    EXPECT_LT(is, was * 4 / 3) << "and no more of them than before";
}

TEST_F(GoreTest, TheCleanButtonRemovesEveryStain) {
    Settings::StainPerDropChance = 100;
    Stickman& s = spawnStickman({0, 0.02f});
    seconds(0.5f);
    part(s, "Front Upper Arm").TearOff(false);
    seconds(2);
    ASSERT_GT(stains(), 10);
    click("ToolBar/Clean");
    frames(1);
    EXPECT_EQ(stains(), 0);
    EXPECT_TRUE(scene().findWithTag("Splat").empty());
    EXPECT_TRUE(Splatter::SplatsRenderers().empty()) << "the list forgets what went";
}

}  // namespace
}  // namespace effects_test
