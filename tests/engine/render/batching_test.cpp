#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/frame_builder.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

class Batching : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* c = scene_.createObject("Camera");
        c->tag = "MainCamera";
        camera_ = c->addComponent<Camera>();
        camera_->orthographicSize = 20;
    }
    SpriteRenderer* sprite(int i, const char* layer, const char* path = "Circle") {
        GameObject* o = scene_.createObject("s" + std::to_string(i));
        o->transform().setPosition(Vec2{float(i % 40) - 20, float(i / 40 % 30) - 15});
        auto* r = o->addComponent<SpriteRenderer>();
        r->setSpritePath(path);
        r->setSortingLayerName(layer);
        r->setSortingOrder(i % 7);
        return r;
    }
    int batches() {
        DrawList list;
        std::vector<DrawItem> scratch;
        buildDrawList(*camera_, list, scratch);
        return static_cast<int>(list.batches.size());
    }

    Scene scene_;
    Camera* camera_ = nullptr;
};

TEST_F(Batching, SpritesFromOneAtlasDrawInOneCallWhateverTheirOrder) {
    const char* layers[] = {"Behind Stickman", "Default", "In Front of Stickman"};
    for (int i = 0; i < 3000; ++i) sprite(i, layers[i % 3], i % 2 ? "Circle" : "Square");
    // Untextured lines and particles sample the atlas too.
    GameObject* l = scene_.createObject("line");
    auto* line = l->addComponent<LineRenderer>();
    line->points = {{-5, 0, 0}, {5, 3, 0}, {8, -2, 0}};
    GameObject* p = scene_.createObject("sparks");
    auto* sparks = p->addComponent<ParticleSystem>();
    sparks->emit(50);
    EXPECT_EQ(batches(), 1);
}

TEST_F(Batching, DrawCallsGrowWithMaterialsNotSprites) {
    auto glowing = Materials::copy(*Material::defaultMaterial());
    glowing->setFloat("Highlight", 0.5f);
    // Two layers, each all in one material: two runs.
    for (int i = 0; i < 500; ++i) sprite(i, "Default");
    for (int i = 500; i < 1000; ++i) sprite(i, "Front Sticker")->setSharedMaterial(glowing);
    EXPECT_EQ(batches(), 2);
    // A renderer's own material copy is a material of its own.
    sprite(1000, "Front Sticker", "Square")->material().setFloat("Outline", 2);
    EXPECT_EQ(batches(), 3);
}

TEST_F(Batching, TheRendererCountsOneDrawCallForThousandsOfSprites) {
    std::string why;
    auto renderer = HeadlessRenderer::create(&why);
    if (!renderer) GTEST_SKIP() << "no OpenGL context: " << why;
    for (int i = 0; i < 2000; ++i) sprite(i, i % 2 ? "Default" : "Behind Stickman");
    renderer->system().renderFrame();
    const RenderStats& stats = renderer->system().stats();
    EXPECT_EQ(stats.cameras, 1);
    EXPECT_EQ(stats.renderers, 2000);
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.vertices, 8000);
}

}  // namespace
}  // namespace eng
