#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/geometry/polygon_slicing.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "engine/scene/scene.h"
#include "engine/slicing/sprite_slicer.h"
#include "engine/util/random.h"

namespace eng {
namespace {

// A 2 x 1 picture standing turned by 30 degrees, moving.
class SpriteSlicer : public ::testing::Test {
  protected:
    void SetUp() override {
        Random::seed(3);
        pane = scene.createObject("Pane(Clone)");
        pane->transform().setPosition(Vec2{1, 2});
        pane->transform().setRotation(30);
        renderer = pane->addComponent<SpriteRenderer>();
        renderer->setSpritePath("Square");
        renderer->drawMode = SpriteDrawMode::Sliced;
        renderer->size = {2, 1};
        renderer->color = {0.5f, 0.8f, 1, 0.7f};
        body = pane->addComponent<RigidBody>();
        body->setUseAutoMass(true);
        pane->addComponent<BoxCollider>()->setSize({2, 1});
        scene.frame(0.02f);
        body->setVelocity({3, 0});
    }
    // Where the original picture put a world point in its texture.
    Vec2 originalUv(Vec2 world) const {
        Vec2 c[4];
        renderer->worldCorners(c);
        const Vec2 lo = renderer->sprite()->uvMin(), hi = renderer->sprite()->uvMax();
        const Vec2 a = c[1] - c[0], b = c[3] - c[0], w = world - c[0];
        const float s = dot(w, a) / a.sqrMagnitude(), t = dot(w, b) / b.sqrMagnitude();
        return {lo.x + (hi.x - lo.x) * s, lo.y + (hi.y - lo.y) * t};
    }

    Scene scene;
    GameObject* pane = nullptr;
    SpriteRenderer* renderer = nullptr;
    RigidBody* body = nullptr;
};

TEST_F(SpriteSlicer, PiecesCoverThePictureEachWithItsPartOfTheTextureAndAColliderToMatch) {
    ASSERT_TRUE(renderer->sprite());
    auto sliced = explodeSprite(*pane, 6, 0, {1.2f, 2.1f});
    ASSERT_EQ(sliced.size(), 1u);
    const auto& pieces = sliced[0].pieces;
    EXPECT_EQ(pieces.size(), 6u);
    EXPECT_TRUE(pane->destroyRequested());
    float area = 0;
    for (GameObject* piece : pieces) {
        EXPECT_EQ(piece->name, "Pane Piece");
        auto* mesh = piece->getComponent<MeshRenderer>();
        auto* collider = piece->getComponent<PolygonCollider>();
        ASSERT_TRUE(mesh && collider && piece->getComponent<RigidBody>());
        ASSERT_EQ(collider->pathCount(), 1u);
        EXPECT_EQ(collider->path(0), mesh->outline()) << "the collider follows the piece";
        EXPECT_EQ(mesh->color, renderer->color);
        for (Vec2 local : mesh->outline()) {
            const Vec2 world = piece->transform().transformPoint(local);
            const Vec2 expected = originalUv(world), got = mesh->uvAt(local);
            EXPECT_NEAR(got.x, expected.x, 1e-4f);
            EXPECT_NEAR(got.y, expected.y, 1e-4f);
        }
        area += std::fabs(signedArea(mesh->outline()));
        EXPECT_NEAR(piece->getComponent<RigidBody>()->velocity().x, 3, 0.01f)
            << "pieces go on as the picture moved";
    }
    EXPECT_NEAR(area, 2, 1e-3f);
}

TEST_F(SpriteSlicer, APieceCanBeCutAgainAndKeepsTheSamePicture) {
    auto first = explodeSprite(*pane, 3, 0, {1, 2});
    ASSERT_EQ(first.size(), 1u);
    GameObject* piece = first[0].pieces[0];
    scene.frame(0.02f);
    piece->transform().setRotation(70);  // it tumbled
    auto* mesh = piece->getComponent<MeshRenderer>();
    const Vec2 probe = piece->transform().transformPoint(centroid(mesh->outline()));
    const Vec2 before = mesh->uvAt(piece->transform().inverseTransformPoint(probe));
    auto second = explodeSprite(*piece, 4, 0, probe);
    ASSERT_EQ(second.size(), 1u);
    ASSERT_GE(second[0].pieces.size(), 3u);
    for (GameObject* smaller : second[0].pieces) {
        auto* m = smaller->getComponent<MeshRenderer>();
        const Vec2 local = smaller->transform().inverseTransformPoint(probe);
        if (!containsPoint(m->outline(), local)) continue;
        EXPECT_NEAR(m->uvAt(local).x, before.x, 1e-4f);
        EXPECT_NEAR(m->uvAt(local).y, before.y, 1e-4f);
    }
}

TEST_F(SpriteSlicer, AConcavePictureIsCutIntoPiecesThatCoverItExactly) {
    GameObject* l = scene.createObject("Bracket");
    l->transform().setPosition(Vec2{-3, 1});
    auto* mesh = l->addComponent<MeshRenderer>();
    mesh->setSprite(renderer->sprite());
    mesh->setOutline({{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}});
    mesh->uvPerX = {0.1f, 0};
    mesh->uvPerY = {0, 0.1f};
    l->addComponent<RigidBody>();
    l->addComponent<PolygonCollider>()->setPaths({mesh->outline()});
    // Centred in the bend, so the cracks cross both arms.
    auto sliced = explodeSprite(*l, 5, 0, {-2.75f, 1.25f});
    ASSERT_EQ(sliced.size(), 1u);
    float area = 0;
    for (GameObject* piece : sliced[0].pieces) {
        auto* m = piece->getComponent<MeshRenderer>();
        area += std::fabs(signedArea(m->outline()));
        for (Vec2 local : m->outline()) {
            const Vec2 inBracket = piece->transform().transformPoint(local) - Vec2{-3, 1};
            EXPECT_NEAR(m->uvAt(local).x, 0.1f * inBracket.x, 1e-4f);
            EXPECT_NEAR(m->uvAt(local).y, 0.1f * inBracket.y, 1e-4f);
        }
    }
    EXPECT_NEAR(area, 1.75f, 1e-3f);
    EXPECT_GE(sliced[0].pieces.size(), 5u);
}

TEST_F(SpriteSlicer, NothingIsCutOrDestroyedWithoutAnOutlineToCut) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        void (*prepare)(SpriteRenderer&);
        int cuts;
    };
    for (Case c :
         {Case{"no sprite", [](SpriteRenderer& r) { r.setSpritePath(""); }, 5},
          Case{"a picture of no length",
               [](SpriteRenderer& r) {
                   r.size = {0, 1};
               },
               5},
          Case{"a picture of no number",
               [](SpriteRenderer& r) {
                   r.size = {2, NAN};
               },
               5},
          Case{"a renderer switched off", [](SpriteRenderer& r) { r.setEnabled(false); }, 5},
          Case{"a single cut", [](SpriteRenderer&) {}, 1}}) {
        GameObject* o = scene.createObject("Odd");
        auto* r = o->addComponent<SpriteRenderer>();
        r->setSpritePath("Square");
        r->drawMode = SpriteDrawMode::Sliced;
        r->size = {2, 1};
        c.prepare(*r);
        EXPECT_TRUE(explodeSprite(*o, c.cuts, 0, {0, 0}).empty()) << c.what;
        EXPECT_FALSE(o->destroyRequested()) << c.what;
    }
    // A centre that is no point cuts around the picture's middle.
    auto sliced = explodeSprite(*pane, 4, 0, {nan, nan});
    ASSERT_EQ(sliced.size(), 1u);
    EXPECT_EQ(sliced[0].pieces.size(), 4u);
}

}  // namespace
}  // namespace eng
