#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/image_codec.h"
#include "engine/render/texture.h"
#include "tests/support/run_binary.h"

namespace {

using json = nlohmann::json;

// The control panel on screen: the runner's pictures of the open panel with
// a stickman selected, a moment apart.
struct ControlPanelScreen : ::testing::Test {
    test::TempDir dir;

    std::unique_ptr<eng::Texture> picture(float seconds) {
        json scenario = {{"settings", {{"CreateStickmanOnStart", 0}}}};
        scenario["steps"] = json::parse(R"([
            {"spawn": "Stickman", "at": [0, 0.02]}, {"seconds": 1.5},
            {"click": "ToolBar/ControlPanel"}, {"frames": 2},
            {"pointer": "down", "at": [0, 1.2]}, {"frames": 1}, {"pointer": "up"}])");
        scenario["steps"].push_back({{"seconds", seconds}});
        std::string name = "at" + std::to_string(int(seconds * 1000));
        dir.write(name + ".json", scenario.dump());
        auto r = test::runQuillmoor("--headless --scenario '" + dir.file(name + ".json").string() +
                                    "' --data-dir '" + dir.file("data").string() +
                                    "' --screenshot '" + dir.file(name + ".png").string() + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return eng::loadImageFile(dir.file(name + ".png"));
    }

    // The previews' part of the screen, as fractions of it from the top left.
    struct Area {
        float x0, y0, x1, y1;
    };
    static constexpr Area kPreviews{0.09f, 0.39f, 0.27f, 0.79f};
    static constexpr Area kCommands{0.08f, 0.10f, 0.28f, 0.37f};

    template <class Fn>
    static void each(const eng::Texture& t, Area a, Fn&& fn) {
        for (int y = int(a.y0 * t.height()); y < int(a.y1 * t.height()); ++y)
            for (int x = int(a.x0 * t.width()); x < int(a.x1 * t.width()); ++x)
                fn(t.getPixel32(x, t.height() - 1 - y), x, y);
    }
    static int brightPixels(const eng::Texture& t, Area a) {
        int n = 0;
        each(t, a, [&](eng::Color32 c, int, int) { n += c.r > 200 && c.g > 200 && c.b > 200; });
        return n;
    }
    static float darkShare(const eng::Texture& t, Area a) {
        int n = 0, all = 0;
        each(t, a, [&](eng::Color32 c, int, int) {
            n += c.r < 60 && c.g < 60 && c.b < 70;
            ++all;
        });
        return float(n) / float(all);
    }
};

TEST_F(ControlPanelScreen, ShowsTheCommandsAndLiveFiguresInThePreviews) {
    auto first = picture(0.5f);
    auto later = picture(0.8f);
    ASSERT_TRUE(first && later);
    EXPECT_GT(brightPixels(*first, kCommands), 200) << "the labels of the commands";
    EXPECT_GT(brightPixels(*first, kPreviews), 500) << "the figures in the previews";
    EXPECT_GT(darkShare(*first, kPreviews), 0.6f) << "thin figures on dark pictures";
    int changed = 0;
    each(*first, kPreviews, [&](eng::Color32 c, int x, int y) {
        changed += c != later->getPixel32(x, later->height() - 1 - y);
    });
    EXPECT_GT(changed, 50) << "walking and dancing figures move between the two pictures";
}

}  // namespace
