#include <gtest/gtest.h>

#include "ragdoll/eye.h"
#include "tests/effects/gore_fixture.h"

namespace ragdoll_test {
namespace {

using namespace Quillmoor;
using effects_test::GoreTest;

class EyeTest : public GoreTest {
  protected:
    static Eye& eye(Stickman& s) { return *s.Eye->getComponent<Eye>(); }
    static float opening(Stickman& s) { return eye(s).BlinkEye->transform().localScale().y; }
};

// Dark pixels of the eyes, on a picture of the head filling the screen's middle.
int eyeInk(const eng::Texture& t) {
    int dark = 0;
    for (int y = 200; y < 520; y += 2)
        for (int x = 440; x < 840; x += 2) {
            eng::Color32 c = t.getPixel32(x, y);
            if (c.r < 60 && c.g < 60 && c.b < 70) ++dark;
        }
    return dark;
}

TEST_F(EyeTest, TheEyesBlinkWhileTheStickmanLives) {
    Stickman& s = spawnStickman();
    float lowest = 1, highest = 0;
    std::unique_ptr<eng::Texture> open, shut;
    for (int i = 0; i < 60 * 10; ++i) {
        frames(1);
        lowest = std::min(lowest, opening(s));
        highest = std::max(highest, opening(s));
        const bool wide = opening(s) > 0.99f, closed = opening(s) < 0.3f;
        if ((wide && !open) || (closed && !shut)) {
            look(part(s, "Head").transform().position().xy() + eng::Vec2{0.09f, 0.04f}, 0.12f);
            (wide ? open : shut) = screen(wide ? "eyes_open" : "eyes_shut");
        }
    }
    EXPECT_LT(lowest, 0.3f) << "shut now and then";
    EXPECT_NEAR(highest, 1, 1e-3f) << "open in between";
    EXPECT_TRUE(eye(s).BlinkEye->activeSelf());
    EXPECT_FALSE(eye(s).DeadEye->activeSelf());
    if (!open || !shut) GTEST_SKIP() << "no OpenGL";
    EXPECT_GT(eyeInk(*open), 200) << "open eyes show";
    EXPECT_LT(eyeInk(*shut), eyeInk(*open) / 2) << "shut ones barely";
}

TEST_F(EyeTest, TheEyesCloseAsTheBloodRunsOutAndShowTheDeadLookOnceDead) {
    Stickman& s = spawnStickman();
    frames(2);
    struct Case {
        float share, open;
    };
    for (const Case& c : {Case{1, 1}, Case{0.5f, 0.5f}, Case{0.25f, 0.25f}}) {
        for (const auto& p : s.AllBodyParts) p->SetBlood(p->_initialAmountOfBlood * c.share);
        frames(1);
        // Between blinks the opening is the open value the blood leaves.
        Eye& e = eye(s);
        e._isBlinking = false;
        frames(1);
        EXPECT_NEAR(opening(s), c.open, 0.02f) << c.share;
    }
    for (const auto& p : s.AllBodyParts) p->SetBlood(0);
    frames(2);
    EXPECT_TRUE(s.IsDead);
    EXPECT_FALSE(eye(s).BlinkEye->activeSelf());
    EXPECT_TRUE(eye(s).DeadEye->activeSelf()) << "the dead look";
    const float shut = opening(s);
    frames(60 * 6);
    EXPECT_EQ(opening(s), shut) << "a dead stickman never blinks";
    look(part(s, "Head").transform().position().xy(), 0.5f);
    auto picture = screen("dead_look");
    if (!picture) GTEST_SKIP() << "no OpenGL";
    // The crosses are the outline's near-black, on the white head left of its middle.
    int dark = 0;
    for (int y = 330; y < 390; y += 2)
        for (int x = 525; x < 610; x += 2) {
            eng::Color32 c = picture->getPixel32(x, y);
            if (c.r < 60 && c.g < 60 && c.b < 70) ++dark;
        }
    EXPECT_GT(dark, 10);
}

TEST_F(EyeTest, NoEyesShowWhileTheHeadIsNotDrawn) {
    Stickman& s = spawnStickman();
    frames(2);
    part(s, "Head").getComponent<eng::SpriteRenderer>()->setEnabled(false);
    frames(1);
    EXPECT_FALSE(eye(s).BlinkEye->activeSelf());
    s.Die();
    frames(1);
    EXPECT_FALSE(eye(s).DeadEye->activeSelf());
}

}  // namespace
}  // namespace ragdoll_test
