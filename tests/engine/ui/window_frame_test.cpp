#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/scene/fields.h"
#include "engine/ui/frame_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_drawing.h"
#include "engine/ui/ui_capture.h"
#include "engine/ui/ui_frame.h"
#include "engine/window/offscreen_context.h"
#include "tests/engine/ui/ui_scene.h"

namespace {

using eng::Color32;

// A 640 x 360 canvas over a 640 x 360 screen: one red button at the top left
// and a line of white text.
constexpr const char* kInterface = R"({"name": "Canvas", "components": [{"type": "Canvas",
    "fields": {"referenceResolution": [640, 360]}}],
  "children": [
    {"name": "Button", "components": [
      {"type": "RectTransform", "fields": {"anchorMax": [0, 0], "pivot": [0, 0],
       "position": [20, 20], "size": [100, 60]}},
      {"type": "Image", "fields": {"color": "#ff0000"}},
      {"type": "Button"}]},
    {"name": "Words", "components": [
      {"type": "RectTransform", "fields": {"anchorMax": [0, 0], "pivot": [0, 0],
       "position": [200, 200], "size": [300, 60]}},
      {"type": "Text", "fields": {"text": "Quillmoor", "fontSize": 40, "color": "#ffffff"}}]}]})";

constexpr Color32 kWorld{0, 128, 0, 255};

// Moves its object 280 reference pixels to the right in its per-frame step.
class MovesRight : public eng::Component {
    QM_COMPONENT(MovesRight)
  public:
    void onUpdate() override { getComponent<eng::ui::RectTransform>()->position.x += 280; }
};
QM_COMPONENT_TYPE(MovesRight, eng::ExecutionOrder::Default, );

// The frame of a window, drawn into an offscreen screen the way the window
// draws into its own: the camera fills the world green, the interface goes
// over it.
struct WindowFrame : ::testing::Test {
    void SetUp() override {
        std::string why;
        context = eng::OffscreenContext::create(&why);
        if (!context) GTEST_SKIP() << "no OpenGL context: " << why;
        eng::ui::Screen::setSize({640, 360});
        auto* camera = ui.scene.createObject("Camera")->addComponent<eng::Camera>();
        camera->backgroundColor = {0, 128 / 255.0f, 0, 1};
        canvas = ui.build(kInterface);
        drawing = std::make_unique<eng::ui::ScreenDrawing>(
            eng::RenderSystemOptions{.offscreenScreen = true});
        drawing->joinFrame(ui.scene);
    }
    void frame() {
        ui.scene.frame(test::UiScene::kFrame);
        screen = drawing->renderer().readScreen(eng::TextureFormat::RGBA32);
    }
    // Screen rows go down, the picture's rows up.
    Color32 at(int x, int y) const { return screen->getPixel32(x, screen->height() - 1 - y); }
    eng::GameObject& button() { return canvas->transform().find("Button")->gameObject(); }

    std::unique_ptr<eng::OffscreenContext> context;
    test::UiScene ui;
    eng::GameObject* canvas = nullptr;
    std::unique_ptr<eng::ui::ScreenDrawing> drawing;
    std::unique_ptr<eng::Texture> screen;
};

TEST_F(WindowFrame, TheInterfaceIsDrawnOverTheWorld) {
    frame();
    EXPECT_EQ(at(70, 50), (Color32{255, 0, 0, 255})) << "the button";
    EXPECT_EQ(at(10, 50), kWorld) << "beside it, the world";
    EXPECT_EQ(at(600, 300), kWorld);
    int lit = 0;
    for (int y = 200; y < 260; ++y)
        for (int x = 200; x < 500; ++x) lit += at(x, y).r > 200;
    EXPECT_GT(lit, 300) << "the text";
}

TEST_F(WindowFrame, ThePictureShowsWhatTheFramesStepsDid) {
    // Moved by a per-frame step, after the pointers were routed.
    button().addComponent<MovesRight>();
    frame();
    EXPECT_EQ(at(70, 50), kWorld) << "where it was";
    EXPECT_EQ(at(350, 50), (Color32{255, 0, 0, 255})) << "where it is";
}

TEST_F(WindowFrame, TheWindowShowsWhatAScreenshotOfTheSameFrameShows) {
    frame();
    frame();
    drawing->renderer().renderFrame();
    auto shot = drawing->renderer().readScreen(eng::TextureFormat::RGBA32);
    eng::ui::drawInterfaceOver(*shot);
    int differing = 0;
    for (int y = 0; y < shot->height(); ++y)
        for (int x = 0; x < shot->width(); ++x) {
            Color32 a = shot->getPixel32(x, y), b = screen->getPixel32(x, y);
            differing +=
                std::abs(a.r - b.r) > 8 || std::abs(a.g - b.g) > 8 || std::abs(a.b - b.b) > 8;
        }
    EXPECT_EQ(differing, 0) << "pixels that differ by more than rounding";
}

// Layouts made over ten frames with the mouse moving over the interface, as
// the event routing and, in a window, the drawing both need one.
template <class Frame>
std::uint64_t layoutsOverTenFrames(test::UiScene& ui, Frame frame) {
    frame();  // the first frame has no picture to route by
    std::uint64_t before = eng::ui::UiFrame::buildCount();
    for (int i = 0; i < 10; ++i) {
        ui.push({60.0f + i, 50}, false);
        frame();
    }
    return eng::ui::UiFrame::buildCount() - before;
}

TEST_F(WindowFrame, EachFrameLaysTheInterfaceOutOnce) {
    EXPECT_EQ(layoutsOverTenFrames(ui, [&] { frame(); }), 10u);
}

TEST(HeadlessFrame, EachFrameLaysTheInterfaceOutOnce) {
    test::UiScene ui;
    ui.build(kInterface);
    EXPECT_EQ(layoutsOverTenFrames(ui, [&] { ui.scene.frame(test::UiScene::kFrame); }), 10u);
}

}  // namespace
