#include <gtest/gtest.h>

#include <memory>

#include "engine/render/geometry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

// A 100 x 20 pixel picture at 100 pixels per unit: 1 x 0.2 units, pivot at
// its left middle, with 0.1 units at each end kept unstretched.
struct SlicedDrawing : ::testing::Test {
    void SetUp() override {
        texture = std::make_shared<Texture>(100, 20);
        sprite = Sprite::create(texture, {0, 0, 100, 20}, {0, 0.5f}, 100);
        sprite->setBorder({0.1f, 0, 0.1f, 0});
        GameObject* o = scene.createObject("Plank");
        renderer = o->addComponent<SpriteRenderer>();
        renderer->setSprite(sprite);
    }
    DrawList drawn() {
        DrawList list;
        GeometrySink sink(list);
        renderer->draw(sink);
        return list;
    }
    Scene scene;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Sprite> sprite;
    SpriteRenderer* renderer = nullptr;
};

TEST_F(SlicedDrawing, AStretchedSpriteKeepsItsEndsAtTheirWidthAndTexture) {
    renderer->drawMode = SpriteDrawMode::Sliced;
    struct Case {
        float length;
        float endWidth;  // drawn width of each end
        std::size_t pieces;
    };
    // Shorter than its two ends, the ends share the length and the middle goes.
    for (Case c : {Case{4, 0.1f, 3}, Case{1, 0.1f, 3}, Case{0.1f, 0.05f, 2}}) {
        renderer->size = {c.length, 0.2f};
        DrawList list = drawn();
        ASSERT_EQ(list.vertices.size(), 4 * c.pieces) << c.length;
        const Vertex* left = &list.vertices[0];
        const Vertex* right = &list.vertices[4 * (c.pieces - 1)];
        EXPECT_NEAR(left[0].x, 0, 1e-5f) << c.length;
        EXPECT_NEAR(left[1].x, c.endWidth, 1e-5f) << c.length;
        EXPECT_NEAR(left[1].u, 0.1f, 1e-5f) << "the end's own part of the picture";
        EXPECT_NEAR(right[1].x, c.length, 1e-5f) << c.length;
        EXPECT_NEAR(right[0].u, 0.9f, 1e-5f);
        EXPECT_NEAR(left[2].y, 0.1f, 1e-5f);
        EXPECT_NEAR(renderer->bounds().width, c.length, 1e-5f) << c.length;
    }
}

TEST_F(SlicedDrawing, SimpleDrawingIgnoresTheSize) {
    renderer->size = {5, 5};
    DrawList list = drawn();
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_NEAR(list.vertices[1].x, 1, 1e-5f);
}

TEST(MeshDrawing, AConcaveOutlineIsFilledWithItsTextureMappedThroughTheAffineMap) {
    Scene scene;
    GameObject* o = scene.createObject("Piece");
    o->transform().setPosition(Vec2{2, 1});
    auto* mesh = o->addComponent<MeshRenderer>();
    mesh->setSprite(Sprite::create(std::make_shared<Texture>(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f}, 4));
    mesh->setOutline({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});  // an L
    mesh->uvOrigin = {0.25f, 0.25f};
    mesh->uvPerX = {0.5f, 0};
    mesh->uvPerY = {0, 0.5f};
    DrawList list;
    GeometrySink sink(list);
    mesh->draw(sink);
    ASSERT_FALSE(list.indices.empty());
    float area = 0;
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const Vertex &a = list.vertices[list.indices[i]], &b = list.vertices[list.indices[i + 1]],
                     &c = list.vertices[list.indices[i + 2]];
        area += std::fabs(cross(Vec2{b.x - a.x, b.y - a.y}, Vec2{c.x - a.x, c.y - a.y})) / 2;
    }
    EXPECT_NEAR(area, 3, 1e-4f) << "the L's area, not its box's";
    for (const Vertex& v : list.vertices) {
        EXPECT_NEAR(v.u, 0.25f + 0.5f * (v.x - 2), 1e-5f);
        EXPECT_NEAR(v.v, 0.25f + 0.5f * (v.y - 1), 1e-5f);
    }
    const Rect b = mesh->bounds();
    EXPECT_NEAR(b.x, 2, 1e-5f);
    EXPECT_NEAR(b.width, 2, 1e-5f);
    EXPECT_NEAR(b.height, 2, 1e-5f);
}

}  // namespace
}  // namespace eng
