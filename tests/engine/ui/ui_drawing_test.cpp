#include <gtest/gtest.h>

#include "engine/render/headless_renderer.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_capture.h"
#include "tests/engine/ui/ui_scene.h"

namespace {

using eng::Color32;

// On a 640 x 360 screen with a 640 x 360 canvas: a red panel, a picture of
// green pixels, an outlined panel, a Cyrillic word and a line too long for
// its box.
constexpr const char* kTree = R"({"name": "Canvas", "components": [{"type": "Canvas",
    "fields": {"referenceResolution": [640, 360]}}],
  "children": [
    {"name": "Red", "components": [
      {"type": "RectTransform", "fields": {"anchorMax": [0, 0], "pivot": [0, 0],
       "position": [20, 20], "size": [100, 60]}},
      {"type": "Image", "fields": {"color": "#ff0000"}}]},
    {"name": "Picture", "components": [
      {"type": "RectTransform", "fields": {"anchorMax": [0, 0], "pivot": [0, 0],
       "position": [150, 20], "size": [60, 60]}},
      {"type": "Image"}]},
    {"name": "Outlined", "components": [
      {"type": "RectTransform", "fields": {"anchorMax": [0, 0], "pivot": [0, 0],
       "position": [250, 20], "size": [60, 60]}},
      {"type": "Image", "fields": {"color": "#000000"}}]},
    {"name": "Word", "components": [
      {"type": "RectTransform", "fields": {"anchorMax": [0, 0], "pivot": [0, 0],
       "position": [20, 150], "size": [300, 80]}},
      {"type": "Text", "fields": {"text": "Жук", "fontSize": 60, "color": "#ffffff"}}]},
    {"name": "Long", "components": [
      {"type": "RectTransform", "fields": {"anchorMax": [0, 0], "pivot": [0, 0],
       "position": [400, 260], "size": [120, 40]}},
      {"type": "Text", "fields": {"text": "Комната with a name far too long to fit",
       "fontSize": 24, "color": "#ffffff", "shorten": true}}]}]})";

struct UiDrawingTest : ::testing::Test {
    std::unique_ptr<eng::HeadlessRenderer> renderer;
    test::UiScene ui;
    eng::GameObject* canvas = nullptr;
    eng::Texture screen{640, 360, eng::TextureFormat::RGBA32};

    void SetUp() override {
        std::string why;
        renderer = eng::HeadlessRenderer::create(&why);
        if (!renderer) GTEST_SKIP() << "no OpenGL context: " << why;
        canvas = ui.build(kTree);
        screen.fill({0, 0, 64, 255});
    }
    eng::ui::Image& image(const char* name) {
        return *canvas->transform().find(name)->gameObject().getComponent<eng::ui::Image>();
    }
    // Screen rows go down, texture rows up.
    Color32 at(int x, int y) { return screen.getPixel32(x, screen.height() - 1 - y); }
};

TEST_F(UiDrawingTest, PanelsPicturesOutlinesAndCyrillicTextLandWhereTheLayoutSays) {
    auto green = std::make_shared<eng::Texture>(2, 2, eng::TextureFormat::RGBA32);
    green->fill({0, 255, 0, 255});
    image("Picture").setTexture(green);
    eng::Material& outline = image("Outlined").material();
    outline.setFloat("_OutlineAlpha", 1);
    outline.setColor("_OutlineColor", {1, 1, 0, 1});

    eng::ui::drawInterfaceOver(screen);

    EXPECT_EQ(at(70, 50), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(at(10, 50), (Color32{0, 0, 64, 255}));  // beside it, the screen as it was
    EXPECT_EQ(at(180, 50), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(at(280, 50), (Color32{0, 0, 0, 255}));
    Color32 ring = at(280, 18);  // 2 pixels above the panel, inside the 4-pixel outline
    EXPECT_GT(ring.r, 200);
    EXPECT_GT(ring.g, 200);
    int lit = 0;
    for (int y = 150; y < 230; ++y)
        for (int x = 20; x < 320; ++x) lit += at(x, y).r > 128;
    EXPECT_GT(lit, 300) << "the Cyrillic glyphs were drawn";
}

TEST_F(UiDrawingTest, ALineTooLongForItsBoxEndsAtTheBoxEdge) {
    eng::ui::drawInterfaceOver(screen);
    auto litIn = [&](int x0, int x1) {
        int lit = 0;
        for (int y = 260; y < 300; ++y)
            for (int x = x0; x < x1; ++x) lit += at(x, y).r > 128;
        return lit;
    };
    EXPECT_GT(litIn(400, 520), 100) << "the start of the line and its ellipsis";
    EXPECT_EQ(litIn(520, 640), 0) << "nothing past the box";
}

TEST(ImageTest, AnImagesOwnMaterialLeavesTheSharedOneAlone) {
    test::UiScene ui;
    auto* root = ui.build(R"({"name": "Images", "children": [
        {"name": "A", "components": [{"type": "Image", "fields": {"sprite": "Square"}}]},
        {"name": "B", "components": [{"type": "Image"}]}]})");
    auto& a = *root->transform().find("A")->gameObject().getComponent<eng::ui::Image>();
    auto& b = *root->transform().find("B")->gameObject().getComponent<eng::ui::Image>();
    EXPECT_NE(a.sprite(), nullptr);
    auto shared = std::make_shared<eng::Material>();
    shared->setFloat("_OutlineAlpha", 0);
    a.setSharedMaterial(shared);
    b.setSharedMaterial(shared);
    a.material().setFloat("_OutlineAlpha", 1);
    EXPECT_EQ(shared->getFloat("_OutlineAlpha"), 0);
    EXPECT_EQ(b.sharedMaterial()->getFloat("_OutlineAlpha"), 0);
    EXPECT_EQ(a.sharedMaterial()->getFloat("_OutlineAlpha"), 1);
}

}  // namespace
