#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>
#include "core/options/options_panel.h"
#include "core/settings/settings.h"
#include "core/shell/frames_counter.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/image_codec.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_capture.h"
#include "engine/ui/widget_automation.h"
#include "tests/tools/main_scene.h"

namespace {

using Quillmoor::FramesCounter;
using Quillmoor::Settings;

TEST(FramesCounterText, ShowsWholeFramesAndZeroForNoRate) {
    struct Case {
        float fps;
        const char* text;
    } cases[] = {{60, "60"},
                 {59.6f, "60"},
                 {29.4f, "29"},
                 {0.4f, "0"},
                 {0, "0"},
                 {-5, "0"},
                 {std::numeric_limits<float>::quiet_NaN(), "0"},
                 {std::numeric_limits<float>::infinity(), "0"},
                 {1e30f, "1000000"}};
    for (const Case& c : cases) EXPECT_EQ(FramesCounter::Format(c.fps), c.text) << c.fps;
}

struct FramesCounterScene : tools_test::MainScene {
    FramesCounter& counter() {
        return *find("/Canvas/Frames Counter")->getComponent<FramesCounter>();
    }
    eng::ui::Text& text() { return *find("/Canvas/Frames Counter")->getComponent<eng::ui::Text>(); }
    void framesOf(float seconds, int n) {
        for (int i = 0; i < n; ++i) eng::SceneManager::instance().frame(seconds);
    }
    void showFramesPerSecond(bool on) {
        click("ToolBar/OptionsPanel");
        eng::ui::setWidget(scene(), "OptionsPanel/ShowFramesPerSecond", on);
        click("ToolBar/OptionsPanel");
    }
};

TEST_F(FramesCounterScene, FollowsTheSettingFromTheStartAndWhenItsSwitchChanges) {
    start();
    EXPECT_FALSE(text().enabled()) << "off by default";
    showFramesPerSecond(true);
    EXPECT_TRUE(text().enabled());
    showFramesPerSecond(false);
    EXPECT_FALSE(text().enabled());

    showFramesPerSecond(true);
    eng::SceneManager::instance().requestReload();
    frames(2);
    EXPECT_TRUE(text().enabled()) << "a new scene reads the setting on its first frame";
}

TEST_F(FramesCounterScene, AveragesTheRatesOfOneIntervalOfRealTime) {
    start();
    showFramesPerSecond(true);
    counter()._timeLeft = 1;
    counter()._frames = 0;
    counter()._accumulated = 0;
    // Frame times that add up exactly, so the interval ends on the last frame.
    framesOf(1.0f / 64, 32);  // half a second at 64
    eng::Time::setTimeScale(0);
    framesOf(1.0f / 16, 8);  // half a second at 16, while time stands still
    EXPECT_NEAR(FramesCounter::FPS, 54.4f, 0.01f) << "(32 x 64 + 8 x 16) / 40";
    EXPECT_EQ(text().text, "54");
}

// Hidden, it stops; shown again, it finishes the interval it was in, so the
// reading mixes the frames from before and after the pause.
TEST_F(FramesCounterScene, KeepsItsTextWhileHiddenAndResumesTheIntervalWhenShown) {
    start();
    showFramesPerSecond(true);
    framesOf(1.0f / 60, 61);
    ASSERT_EQ(text().text, "60");
    counter()._timeLeft = 1;
    counter()._frames = 0;
    counter()._accumulated = 0;
    framesOf(1.0f / 64, 32);
    showFramesPerSecond(false);
    int framesBefore = counter()._frames;
    framesOf(1.0f / 10, 30);
    EXPECT_EQ(text().text, "60");
    EXPECT_EQ(counter()._frames, framesBefore) << "no counting while hidden";
    showFramesPerSecond(true);
    framesOf(1.0f / 32, 16);
    EXPECT_EQ(text().text, "53") << "(32 x 64 + 16 x 32) / 48";
}

// The readout is drawn in the top right corner of the screen, over the room.
TEST_F(FramesCounterScene, IsDrawnInTheTopRightCornerWhenTheOptionIsOn) {
    std::string why;
    auto renderer = eng::HeadlessRenderer::create(&why);
    if (!renderer) GTEST_SKIP() << "no OpenGL: " << why;
    start();
    auto picture = [&] {
        auto screen = renderer->captureScreen();
        eng::ui::drawInterfaceOver(*screen);
        return screen;
    };
    // Light pixels of the text inside the corner box, top rows last.
    auto lightPixelsInCorner = [](const eng::Texture& t) {
        int n = 0;
        for (int y = t.height() - 70; y < t.height() - 10; ++y)
            for (int x = t.width() - 160; x < t.width() - 10; ++x) {
                eng::Color32 c = t.getPixel32(x, y);
                if (c.g > 180 && c.g > c.r + 30) ++n;
            }
        return n;
    };
    auto off = picture();
    EXPECT_EQ(lightPixelsInCorner(*off), 0);
    showFramesPerSecond(true);
    framesOf(1.0f / 60, 61);
    auto on = picture();
    eng::saveImageFile(*on, dir.file("frames_counter.png"), eng::ImageFormat::Png);
    EXPECT_GT(lightPixelsInCorner(*on), 40) << "see " << dir.file("frames_counter.png");
}

}  // namespace
