#include <gtest/gtest.h>

#include "app/game_statics.h"
#include "core/services/fade_and_destroy.h"
#include "core/services/png_auto_cropping.h"
#include "core/services/utils.h"
#include "core/settings/settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

using namespace Quillmoor;

namespace {

TEST(PngAutoCroppingTest, CropsToTheVisiblePixels) {
    eng::Texture t(16, 16);
    t.fill({0, 0, 0, 0});
    t.setPixel32(5, 7, {10, 20, 30, 255});
    auto one = PngAutoCropping::GetCroppedTexture(t);
    ASSERT_EQ(one->width(), 1);
    ASSERT_EQ(one->height(), 1);
    EXPECT_EQ(one->getPixel32(0, 0), (eng::Color32{10, 20, 30, 255}));
    t.setPixel32(9, 3, {1, 1, 1, 1});
    auto box = PngAutoCropping::GetCroppedTexture(t);
    EXPECT_EQ(box->width(), 5);
    EXPECT_EQ(box->height(), 5);
    EXPECT_EQ(box->getPixel32(0, 4), (eng::Color32{10, 20, 30, 255}));
}

TEST(PngAutoCroppingTest, AFullyTransparentPictureGivesItsCornerPixel) {
    eng::Texture t(4, 3);
    t.fill({9, 8, 7, 0});
    auto out = PngAutoCropping::GetCroppedTexture(t);
    EXPECT_EQ(out->width(), 1);
    EXPECT_EQ(out->height(), 1);
    EXPECT_EQ(out->getPixel32(0, 0), (eng::Color32{9, 8, 7, 0}));
}

struct StainTest : ::testing::Test {
    void SetUp() override { eng::Time::reset(); }
    void TearDown() override { qm::resetGameStatics(); }
    eng::Scene scene;
    eng::GameObject* stain() {
        eng::GameObject* obj = scene.createObject("Stain");
        obj->setActive(false);
        auto* sprite = obj->addComponent<eng::SpriteRenderer>();
        sprite->color = {1, 0, 0, 0.8f};
        obj->addComponent<FadeAndDestroy>();
        obj->setActive(true);
        return obj;
    }
};

TEST_F(StainTest, FadesFromItsOwnAlphaThenGoes) {
    Settings::StainRemovingDelay = 0.1f;
    Settings::StainRemovingDuration = 1;
    eng::GameObject* obj = stain();
    eng::Ref<eng::GameObject> ref = obj;
    auto* sprite = obj->getComponent<eng::SpriteRenderer>();
    for (int i = 0; i < 6; ++i) scene.frame(0.02f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.8f);  // first fading frame shows the sprite's own alpha
    for (int i = 0; i < 25; ++i) scene.frame(0.02f);
    EXPECT_NEAR(sprite->color.a, 0.5f, 0.05f);
    for (int i = 0; i < 30; ++i) scene.frame(0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(StainTest, AZeroDurationGoesRightAfterTheDelayWithoutFading) {
    Settings::StainRemovingDelay = 0.1f;
    Settings::StainRemovingDuration = 0;
    eng::GameObject* obj = stain();
    eng::Ref<eng::GameObject> ref = obj;
    for (int i = 0; i < 5; ++i) scene.frame(0.02f);
    EXPECT_TRUE(ref);
    EXPECT_FLOAT_EQ(obj->getComponent<eng::SpriteRenderer>()->color.a, 0.8f);
    scene.frame(0.02f);
    scene.frame(0.02f);
    EXPECT_FALSE(ref);
}

}  // namespace
