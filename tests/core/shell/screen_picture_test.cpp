#include <gtest/gtest.h>

#include <filesystem>

#include "core/shell/screenshot.h"
#include "engine/render/image_codec.h"
#include "engine/window/screen.h"
#include "tests/support/run_binary.h"

namespace {

TEST(ScreenPictureName, IsTheGameTimeInSecondsAfterShot) {
    struct Case {
        double seconds;
        const char* name;
    } cases[] = {{0, "shot_0.000.png"}, {2.0166667, "shot_2.017.png"}, {61.5, "shot_61.500.png"}};
    for (const Case& c : cases) EXPECT_EQ(Quillmoor::screenshot::FileName(c.seconds), c.name);
}

// The headless runner presses Space as a user would; the picture is the
// whole screen, interface included, at twice its resolution.
TEST(ScreenPicture, SpaceSavesAWholePictureIntoTheScreenshotsFolder) {
    test::TempDir dir;
    dir.write("space.json", R"({"steps": [{"frames": 30}, {"key": "Space"}, {"frames": 1},
                                          {"screenshot": ")" +
                                dir.file("screen.png").string() + R"("}]})");
    auto run = test::runQuillmoor("--headless --scenario " + dir.file("space.json").string() +
                                  " --data-dir " + dir.file("data").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::filesystem::path folder = dir.file("data") / "Screenshots";
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << run.output;
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u) << "one picture and no temporary left behind";
    EXPECT_EQ(files[0].filename(), "shot_0.517.png") << "31 frames of 1/60 s";
    std::string why;
    auto picture = eng::loadImageFile(files[0], &why);
    ASSERT_TRUE(picture) << why;
    auto screen = eng::loadImageFile(dir.file("screen.png"), &why);
    ASSERT_TRUE(screen) << why;
    EXPECT_EQ(picture->width(), 2 * screen->width());
    EXPECT_EQ(picture->height(), 2 * screen->height());
    // The tool bar's strip, at the left edge of both: the interface is in it.
    eng::Color32 a = picture->getPixel32(picture->width() / 64, picture->height() / 2);
    eng::Color32 b = screen->getPixel32(screen->width() / 64, screen->height() / 2);
    EXPECT_LT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 24);
}

}  // namespace
