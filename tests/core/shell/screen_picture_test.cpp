#include <gtest/gtest.h>

#include <filesystem>

#include "core/shell/screenshot.h"
#include "engine/render/camera.h"
#include "engine/render/capture.h"
#include "engine/render/image_codec.h"
#include "engine/ui/screen.h"
#include "engine/ui/screen_drawing.h"
#include "engine/window/input.h"
#include "engine/window/offscreen_context.h"
#include "engine/window/screen.h"
#include "tests/engine/ui/ui_scene.h"
#include "tests/support/run_binary.h"
#include "tests/temp_data_directory.h"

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

namespace {

// A window's frame, drawn offscreen as the window draws it: a green world
// and a red button at the top left of a 640 x 360 screen.
struct ScreenPictureInAWindow : ::testing::Test {
    void SetUp() override {
        std::string why;
        context = eng::OffscreenContext::create(&why);
        if (!context) GTEST_SKIP() << "no OpenGL context: " << why;
        eng::ui::Screen::setSize({640, 360});
        auto* camera = ui.scene.createObject("Camera")->addComponent<eng::Camera>();
        camera->backgroundColor = {0, 128 / 255.0f, 0, 1};
        ui.build(R"({"name": "Canvas", "components": [{"type": "Canvas",
            "fields": {"referenceResolution": [640, 360]}}],
          "children": [{"name": "Button", "components": [
            {"type": "RectTransform", "fields": {"anchorMax": [0, 0], "pivot": [0, 0],
             "position": [20, 20], "size": [100, 60]}},
            {"type": "Image", "fields": {"color": "#ff0000"}}, {"type": "Button"}]}]})");
        ui.scene.createObject("Screen Picture")->addComponent<Quillmoor::screenshot>();
        drawing = std::make_unique<eng::ui::ScreenDrawing>(
            eng::RenderSystemOptions{.offscreenScreen = true});
        drawing->joinFrame(ui.scene);
    }
    eng::Color32 onScreen(int x, int y) {
        auto screen = drawing->renderer().readScreen(eng::TextureFormat::RGBA32);
        return screen->getPixel32(x, screen->height() - 1 - y);
    }

    TempDataDirectory data{"qm_screen_picture"};
    std::unique_ptr<eng::OffscreenContext> context;
    test::UiScene ui;
    std::unique_ptr<eng::ui::ScreenDrawing> drawing;
};

// The picture is taken in the middle of the window's frame; the window goes
// on drawing its interface afterwards as before.
TEST_F(ScreenPictureInAWindow, SpaceSavesTheScreenAtTwiceItsSizeAndTheWindowDrawsOn) {
    ui.scene.frame(test::UiScene::kFrame);
    eng::InputState::instance().pushKey(eng::Key::Space, true);
    eng::InputState::instance().pushKey(eng::Key::Space, false);
    ui.scene.frame(test::UiScene::kFrame);
    ui.scene.frame(test::UiScene::kFrame);
    EXPECT_EQ(onScreen(70, 50), (eng::Color32{255, 0, 0, 255})) << "the button, still drawn";
    EXPECT_EQ(onScreen(10, 50), (eng::Color32{0, 128, 0, 255}));
    eng::finishBackgroundWrites();

    std::filesystem::path folder = data.path() / "Screenshots";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    auto first = std::filesystem::directory_iterator(folder);
    ASSERT_NE(first, std::filesystem::directory_iterator());
    std::string why;
    auto picture = eng::loadImageFile(first->path(), &why);
    ASSERT_TRUE(picture) << why;
    ASSERT_EQ(picture->width(), 1280);
    ASSERT_EQ(picture->height(), 720);
    auto at = [&](int x, int y) { return picture->getPixel32(x, picture->height() - 1 - y); };
    eng::Color32 button = at(140, 100), world = at(20, 100);
    EXPECT_GT(button.r, 240);
    EXPECT_LT(button.g, 20);
    EXPECT_LT(world.r, 20);
    EXPECT_NEAR(world.g, 128, 2);
}

}  // namespace
