#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "effects/masking/mask.h"
#include "effects/masking/mask_utility.h"
#include "effects/masking/masked_sprite.h"
#include "engine/render/camera.h"
#include "engine/render/capture.h"
#include "engine/render/frame_builder.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/image_codec.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"

namespace Quillmoor::SpriteMask {
namespace {

using eng::Color32;

// A 2 x 2 unit picture whose left half is opaque and right half clear, as a
// mask shape; red squares to clip with it.
class SpriteMasking : public ::testing::Test {
  protected:
    SpriteMasking() {
        auto shape = std::make_shared<eng::Texture>(8, 8, eng::TextureFormat::RGBA32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                shape->setPixel32(x, y, x < 4 ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 0});
        shape->filter = eng::FilterMode::Point;
        shape->apply();
        halfShape_ = eng::Sprite::create(shape, {0, 0, 8, 8}, {0.5f, 0.5f}, 4);
        auto red = std::make_shared<eng::Texture>(4, 4, eng::TextureFormat::RGBA32);
        red->fill({255, 0, 0, 255});
        red->filter = eng::FilterMode::Point;
        red->apply();
        red_ = eng::Sprite::create(red, {0, 0, 4, 4}, {0.5f, 0.5f}, 2);
    }

    Mask& mask(MaskType type, eng::Vec2 at = {0, 0}, float rotation = 0) {
        eng::GameObject* o = scene_.createObject("Mask");
        o->transform().setPosition(at);
        o->transform().setRotation(rotation);
        auto* m = o->addComponent<Mask>();
        m->maskSprite = halfShape_;
        m->maskType = type;
        return *m;
    }
    eng::SpriteRenderer& clipped(Mask& by, eng::Vec2 at = {0, 0}) {
        eng::GameObject* o = scene_.createObject("Stain");
        o->transform().setPosition(at);
        auto* r = o->addComponent<eng::SpriteRenderer>();
        r->setSprite(red_);
        auto* masked = o->addComponent<MaskedSprite>();
        masked->Mask = &by;
        masked->ApplyMask();
        return *r;
    }
    void frame() { scene_.frame(1 / 60.0f); }

    eng::Scene scene_;
    std::shared_ptr<eng::Sprite> halfShape_, red_;
};

TEST_F(SpriteMasking, AMaskWritesItsPlacementIntoItsMaterial) {
    struct Case {
        float rotation;
        eng::Vec3 scale;
        float angle;
        eng::Vec2 written;
    };
    // A sprite of 4 pixels per unit: the written scale is world units per texel.
    const Case cases[] = {{-90, {1, 1, 1}, 1.5f * eng::kPi, {0.25f, 0.25f}},
                          {0, {2, 2, 1}, 0, {0.5f, 0.5f}},
                          {450, {1, 3, 1}, 0.5f * eng::kPi, {0.25f, 0.75f}}};
    for (const Case& c : cases) {
        Mask& m = mask(MaskType::Hard_Inside_Lit, {1, 2}, c.rotation);
        m.transform().setLocalScale(c.scale);
        clipped(m);
        frame();
        const eng::SpriteMaskShape& shape = *m.GetMaterial()->mask;
        EXPECT_NEAR(shape.angle, c.angle, 1e-4f) << c.rotation;
        EXPECT_NEAR(shape.scale.x, c.written.x, 1e-6f);
        EXPECT_NEAR(shape.scale.y, c.written.y, 1e-6f);
        EXPECT_EQ(shape.position, (eng::Vec2{1, 2}));
    }
}

TEST_F(SpriteMasking, DisablingAMaskCollapsesItUntilItIsBack) {
    Mask& m = mask(MaskType::Hard_Inside_Lit);
    clipped(m);
    frame();
    m.setEnabled(false);
    EXPECT_EQ(m.GetMaterial()->mask->scale, (eng::Vec2{0, 0}));
    m.setEnabled(true);
    frame();
    EXPECT_NEAR(m.GetMaterial()->mask->scale.x, 0.25f, 1e-6f);
}

TEST_F(SpriteMasking, AllSpritesOfOneMaskShareItsMaterialAndGiveItBackWhenUnmasked) {
    struct Case {
        MaskType type;
        const char* restored;
    };
    for (const Case& c : {Case{MaskType::Hard_Outside_Unlit, "DefaultUnlit"},
                          Case{MaskType::Soft_Inside_Lit, "DefaultLit"}}) {
        Mask& m = mask(c.type);
        eng::SpriteRenderer& a = clipped(m);
        eng::SpriteRenderer& b = clipped(m);
        EXPECT_EQ(a.sharedMaterial(), b.sharedMaterial());
        EXPECT_EQ(a.sharedMaterial()->name(), MaskMaterialHandler::MaskShaders()[int(c.type)]);
        a.getComponent<MaskedSprite>()->setEnabled(false);
        EXPECT_EQ(a.sharedMaterial()->name(), c.restored);
    }
}

TEST_F(SpriteMasking, ApplyingWithoutAMaskKeepsTheSpritesMaterial) {
    eng::GameObject* o = scene_.createObject("Plain");
    auto* r = o->addComponent<eng::SpriteRenderer>();
    r->setSprite(red_);
    const auto before = r->sharedMaterial();
    o->addComponent<MaskedSprite>()->ApplyMask();
    EXPECT_EQ(r->sharedMaterial(), before);
}

TEST_F(SpriteMasking, ThousandsOfStainsOnHundredsOfMasksDrawInAHandfulOfCalls) {
    eng::GameObject* c = scene_.createObject("Camera");
    auto* camera = c->addComponent<eng::Camera>();
    camera->orthographicSize = 30;
    // Every mask shape and every stain from the shared atlas, as the game's are.
    std::vector<Mask*> masks;
    for (int i = 0; i < 300; ++i) {
        Mask& m = mask(i % 2 ? MaskType::Hard_Inside_Lit : MaskType::Hard_Outside_Lit,
                       {float(i % 20) * 2 - 20, float(i / 20) * 2 - 15});
        m.setMaskSpritePath(i % 3 ? "Circle" : "Square");
        masks.push_back(&m);
    }
    for (int i = 0; i < 3000; ++i) {
        eng::SpriteRenderer& stain = clipped(*masks[i % masks.size()]);
        stain.setSpritePath("Circle");
        stain.transform().setPosition(masks[i % masks.size()]->transform().position());
        stain.setSortingOrder(i % 5);
    }
    frame();
    eng::DrawList list;
    std::vector<eng::DrawItem> scratch;
    eng::buildDrawList(*camera, list, scratch);
    EXPECT_EQ(scratch.size(), 3000u);
    EXPECT_LE(list.batches.size(), 2u);
}

// What the GPU makes of it: red where the mask lets the square through, the
// blue background elsewhere.
class MaskedPixels : public SpriteMasking {
  protected:
    void SetUp() override {
        renderer_ = eng::HeadlessRenderer::create(&why_);
        if (!renderer_) GTEST_SKIP() << "no OpenGL context: " << why_;
        eng::GameObject* c = scene_.createObject("Camera");
        camera_ = c->addComponent<eng::Camera>();
        camera_->orthographicSize = 2;
        camera_->backgroundColor = {0, 0, 1, 1};
    }
    // Rows bottom first; the view is 4 x 4 units over 64 x 64 pixels.
    std::unique_ptr<eng::Texture> picture() {
        frame();
        auto out = eng::captureCamera(*camera_, std::make_shared<eng::RenderTexture>(64, 64));
        if (const char* dir = std::getenv("QM_PICTURE_DIR"))
            eng::saveImageFile(*out,
                               std::string(dir) + "/" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                   ".png",
                               eng::ImageFormat::Png);
        return out;
    }
    static bool red(const eng::Texture& t, eng::Vec2 world) {
        Color32 p = t.getPixel32(int((world.x + 2) * 16), int((world.y + 2) * 16));
        return p.r > 200 && p.b < 50;
    }
    std::string why_;
    std::unique_ptr<eng::HeadlessRenderer> renderer_;
    eng::Camera* camera_ = nullptr;
};

TEST_F(MaskedPixels, InsideShowsWhereTheMaskIsOpaqueAndOutsideWhereItIsClear) {
    struct Case {
        MaskType type;
        float rotation;
        eng::Vec2 shown, hidden;
    };
    // The opaque half is the left one; turned by 90 degrees it is the lower one.
    const Case cases[] = {
        {MaskType::Hard_Inside_Lit, 0, {-0.5f, 0}, {0.5f, 0}},
        {MaskType::Hard_Outside_Unlit, 0, {0.5f, 0}, {-0.5f, 0}},
        {MaskType::Soft_Inside_Unlit, 0, {-0.5f, 0.5f}, {0.5f, -0.5f}},
        {MaskType::Hard_Inside_Lit, 90, {0.3f, -0.5f}, {0.3f, 0.5f}},
    };
    for (const Case& c : cases) {
        Mask& m = mask(c.type, {0, 0}, c.rotation);
        eng::SpriteRenderer& stain = clipped(m);
        auto t = picture();
        EXPECT_TRUE(red(*t, c.shown)) << int(c.type) << " at " << c.rotation;
        EXPECT_FALSE(red(*t, c.hidden)) << int(c.type) << " at " << c.rotation;
        scene_.destroyImmediate(&m.gameObject());
        scene_.destroyImmediate(&stain.gameObject());
    }
}

TEST_F(MaskedPixels, OutsideTheMasksRectangleCountsAsClear) {
    Mask& inside = mask(MaskType::Hard_Inside_Lit, {-0.5f, 0});
    inside.transform().setLocalScale({0.25f, 0.25f, 1});
    Mask& outside = mask(MaskType::Hard_Outside_Lit, {0.5f, 0});
    outside.transform().setLocalScale({0.25f, 0.25f, 1});
    clipped(inside, {-1, 0});
    clipped(outside, {1, 0});
    auto t = picture();
    // The masks are half a unit wide; the squares two.
    EXPECT_FALSE(red(*t, {-1.5f, 0})) << "beyond an inside mask nothing shows";
    EXPECT_TRUE(red(*t, {-0.55f, 0})) << "its opaque half shows the square";
    EXPECT_TRUE(red(*t, {1.5f, 0})) << "beyond an outside mask everything shows";
    EXPECT_FALSE(red(*t, {0.45f, 0})) << "but not over its opaque half";
}

TEST_F(MaskedPixels, ADisabledMaskHidesWhatItShowedInside) {
    Mask& m = mask(MaskType::Hard_Inside_Lit);
    clipped(m);
    EXPECT_TRUE(red(*picture(), {-0.5f, 0}));
    m.setEnabled(false);
    EXPECT_FALSE(red(*picture(), {-0.5f, 0}));
}

}  // namespace
}  // namespace Quillmoor::SpriteMask
