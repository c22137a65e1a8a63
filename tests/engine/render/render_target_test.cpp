#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/capture.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

// A camera two units high looking at one user picture one unit wide.
class RenderTarget : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer_ = HeadlessRenderer::create(&why_);
        if (!renderer_) GTEST_SKIP() << "no OpenGL context: " << why_;
        GameObject* c = scene_.createObject("Capture Camera");
        camera_ = c->addComponent<Camera>();
        camera_->orthographicSize = 1;
        camera_->backgroundColor = {0, 0, 1, 1};
        picture_ = std::make_shared<Texture>(4, 4, TextureFormat::RGBA32);
        picture_->fill({255, 0, 0, 255});
        picture_->filter = FilterMode::Point;
        GameObject* s = scene_.createObject("Sticker");
        s->addComponent<SpriteRenderer>()->setSprite(
            Sprite::create(picture_, {0, 0, 4, 4}, {0.5f, 0.5f}, 4));
    }
    std::string why_;
    std::unique_ptr<HeadlessRenderer> renderer_;
    Scene scene_;
    Camera* camera_ = nullptr;
    std::shared_ptr<Texture> picture_;
};

TEST_F(RenderTarget, ACameraDrawsIntoItsTextureAndThePixelsReadBack) {
    camera_->targetTexture = std::make_shared<RenderTexture>(64, 32);
    ASSERT_TRUE(camera_->render());
    auto pixels = camera_->targetTexture->readPixels();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width(), 64);
    EXPECT_EQ(pixels->height(), 32);
    EXPECT_EQ(pixels->getPixel32(32, 16), (Color32{255, 0, 0, 255})) << "the picture in the middle";
    EXPECT_EQ(pixels->getPixel32(2, 2), (Color32{0, 0, 255, 255})) << "the background around it";
    // One unit is half the height: rows 8 to 23.
    EXPECT_EQ(pixels->getPixel32(32, 16 + 7), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(pixels->getPixel32(32, 16 + 9), (Color32{0, 0, 255, 255}));
}

TEST_F(RenderTarget, ChangedPixelsShowAfterApply) {
    auto target = std::make_shared<RenderTexture>(32, 32);
    auto before = captureCamera(*camera_, target);
    ASSERT_TRUE(before);
    EXPECT_EQ(camera_->targetTexture, nullptr) << "the camera's own target is put back";
    picture_->fill({0, 255, 0, 255});
    auto stale = captureCamera(*camera_, target);
    EXPECT_EQ(stale->getPixel32(16, 16).r, 255) << "not uploaded before apply()";
    picture_->apply();
    auto after = captureCamera(*camera_, target);
    EXPECT_EQ(after->getPixel32(16, 16), (Color32{0, 255, 0, 255}));
}

}  // namespace
}  // namespace eng
