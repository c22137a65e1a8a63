#include <gtest/gtest.h>

#include <filesystem>

#include "core/services/spawning.h"
#include "core/shell/screenshot_maker.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/capture.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_capture.h"
#include "engine/util/file_bytes.h"
#include "tests/tools/main_scene.h"

namespace {

using Quillmoor::ScreenshotMaker;
using Format = ScreenshotMaker::Format;

TEST(CaptureFormat, NamesItsFileExtensionInLowerCase) {
    struct Case {
        Format format;
        const char* extension;
    } cases[] = {
        {Format::RAW, "raw"}, {Format::JPG, "jpg"}, {Format::PNG, "png"}, {Format::PPM, "ppm"}};
    for (const Case& c : cases) EXPECT_EQ(ScreenshotMaker::FormatExtension(c.format), c.extension);
}

struct CaptureCamera : tools_test::MainScene {
    ScreenshotMaker& maker() { return *find("/ScreenshotCamera")->getComponent<ScreenshotMaker>(); }
    std::filesystem::path blueprints() { return dir.file("data") / "Blueprints"; }
    // Captures small, to keep the test quick; the main camera's view.
    ScreenshotMaker& smallMaker(Format format) {
        ScreenshotMaker& m = maker();
        m.captureWidth = 320;
        m.captureHeight = 180;
        m.format = format;
        return m;
    }
    std::unique_ptr<eng::HeadlessRenderer> renderer() {
        std::string why;
        auto r = eng::HeadlessRenderer::create(&why);
        if (!r) ADD_FAILURE() << "no OpenGL: " << why;
        return r;
    }
};

// The file is named after the capture in the blueprints folder, one folder
// level deep; a name that cannot be a file name gives no file at all.
TEST_F(CaptureCamera, NamesTheFileAfterTheCaptureAndRefusesNamesThatLeaveTheFolder) {
    start();
    maker().format = Format::PNG;
    auto good = maker().ScreenShotName("My Car");
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, blueprints() / "My Car.png");
    EXPECT_EQ(good->string().find("//"), std::string::npos);
    for (const char* bad : {"../escape", "a/b", "", "   ", "tab\there", ".."})
        EXPECT_FALSE(maker().ScreenShotName(bad)) << '"' << bad << '"';
}

TEST_F(CaptureCamera, StaysOffUntilAskedAndSwitchesItselfOffAfterOneCapture) {
    auto r = renderer();
    if (!r) return;
    start();
    EXPECT_FALSE(find("/ScreenshotCamera")->activeSelf());
    smallMaker(Format::PNG).CaptureScreenshot("Room");
    EXPECT_TRUE(find("/ScreenshotCamera")->activeSelf());
    frames(1);
    EXPECT_FALSE(find("/ScreenshotCamera")->activeSelf());
    EXPECT_EQ(maker().counter, 1);
    EXPECT_FALSE(maker().captureScreenshot);
}

// The capture shows the room where the screen shows the tool bar.
TEST_F(CaptureCamera, WritesAWholePictureOfTheRoomWithoutTheInterface) {
    auto r = renderer();
    if (!r) return;
    start();
    click("ToolBar/OptionsPanel");  // a large panel over the room
    frames(1);
    smallMaker(Format::PNG).CaptureScreenshot("Room");
    frames(1);
    eng::finishBackgroundWrites();
    std::string why;
    auto picture = eng::loadImageFile(blueprints() / "Room.png", &why);
    ASSERT_TRUE(picture) << why;
    EXPECT_EQ(picture->width(), 320);
    EXPECT_EQ(picture->height(), 180);

    auto screen = r->captureScreen();
    eng::ui::drawInterfaceOver(*screen);
    // Both pictures at the same fractions of their size: the middle of the
    // tool bar's strip and the middle of the options panel.
    auto at = [](const eng::Texture& t, float fx, float fy) {
        return t.getPixel32(static_cast<int>(fx * (t.width() - 1)),
                            static_cast<int>(fy * (t.height() - 1)));
    };
    auto near = [](eng::Color32 a, eng::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 24;
    };
    for (auto [fx, fy] : {std::pair{0.02f, 0.5f}, std::pair{0.5f, 0.5f}}) {
        eng::Color32 room = at(*picture, fx, fy), shown = at(*screen, fx, fy);
        EXPECT_FALSE(near(room, shown)) << "the interface shows in the capture at " << fx << ", "
                                        << fy << "; see " << dir.file("room.png");
    }
    // The room's back wall, not black: something was drawn.
    eng::Color32 wall = at(*picture, 0.5f, 0.6f);
    EXPECT_GT(wall.r + wall.g + wall.b, 60);
    eng::saveImageFile(*picture, dir.file("room.png"), eng::ImageFormat::Png);
}

// A large box fills the middle of the view; as the hidden object it is left
// out of the capture, and it is back in the room afterwards.
TEST_F(CaptureCamera, LeavesItsHiddenObjectOutOfThePictureAndShowsItAgain) {
    auto r = renderer();
    if (!r) return;
    start();
    eng::GameObject* box = Quillmoor::SpawnWithStamp("Environment/Box", {0, 3.6f});
    box->getComponent<eng::RigidBody>()->setBodyType(eng::BodyType::Static);
    box->transform().setLocalScale({4, 4, 1});
    frames(1);
    auto middle = [&](const char* name) {
        eng::finishBackgroundWrites();
        auto picture = eng::loadImageFile(blueprints() / (std::string(name) + ".png"));
        EXPECT_TRUE(picture) << name;
        return picture ? picture->getPixel32(160, 90) : eng::Color32{};
    };
    smallMaker(Format::PNG).CaptureScreenshot("With Box");
    frames(1);
    eng::Color32 withBox = middle("With Box");
    maker().hiddenObject = box;
    maker().CaptureScreenshot("Without Box");
    frames(1);
    eng::Color32 withoutBox = middle("Without Box");
    EXPECT_GT(std::abs(withBox.r - withoutBox.r) + std::abs(withBox.g - withoutBox.g) +
                  std::abs(withBox.b - withoutBox.b),
              40);
    EXPECT_TRUE(box->activeSelf());
}

// The kept target follows a size given for the next capture.
TEST_F(CaptureCamera, EachCaptureHasTheSizeSetForIt) {
    auto r = renderer();
    if (!r) return;
    start();
    struct Case {
        const char* name;
        int width, height;
    } cases[] = {{"Wide", 320, 180}, {"Small", 160, 90}, {"Tall", 90, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenshotMaker& m = smallMaker(Format::PNG);
        m.captureWidth = c.width;
        m.captureHeight = c.height;
        m.CaptureScreenshot(c.name);
        frames(1);
        eng::finishBackgroundWrites();
        auto picture = eng::loadImageFile(blueprints() / (std::string(c.name) + ".png"));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), c.width);
        EXPECT_EQ(picture->height(), c.height);
    }
}

TEST_F(CaptureCamera, WritesAPpmAsItsHeaderAndTheRawPixels) {
    auto r = renderer();
    if (!r) return;
    start();
    smallMaker(Format::PPM).CaptureScreenshot("Raw Room");
    frames(1);
    eng::finishBackgroundWrites();
    std::string bytes = eng::readFileBytes(blueprints() / "Raw Room.ppm");
    std::string header = "P6\n320 180\n255\n";
    ASSERT_EQ(bytes.substr(0, header.size()), header);
    EXPECT_EQ(bytes.size(), header.size() + 320 * 180 * 3);
}

TEST_F(CaptureCamera, ABadNameWritesNothingAndCountsNoCapture) {
    auto r = renderer();
    if (!r) return;
    start();
    smallMaker(Format::PNG).CaptureScreenshot("../outside");
    frames(1);
    eng::finishBackgroundWrites();
    EXPECT_EQ(maker().counter, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("data") / "outside.png"));
    EXPECT_TRUE(std::filesystem::is_empty(blueprints()));
    EXPECT_FALSE(find("/ScreenshotCamera")->activeSelf()) << "off again all the same";
}

}  // namespace
