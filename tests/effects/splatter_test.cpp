#include <gtest/gtest.h>

#include "effects/masking/mask.h"
#include "effects/masking/masked_sprite.h"
#include "ragdoll/random_color.h"
#include "tests/effects/gore_fixture.h"

namespace effects_test {
namespace {

using namespace Quillmoor;

const eng::TemplateRef kStain{"Effects/Stain1"};

TEST_F(GoreTest, AStainIsRefusedWhereAnotherOnesMiddleCoversThePoint) {
    eng::GameObject& box = spawn("Environment/Box", {0, 3});
    auto* splatter = box.getComponent<Splatter>();
    ASSERT_NE(splatter, nullptr);
    EXPECT_NE(splatter->AddSplat(kStain, {0.1f, 3.1f, 0}, false), nullptr);
    EXPECT_EQ(splatter->AddSplat(kStain, {0.1f, 3.1f, 0}, false), nullptr) << "the same spot";
    EXPECT_NE(splatter->AddSplat(kStain, {-0.3f, 2.7f, 0}, false), nullptr) << "elsewhere";
    EXPECT_EQ(stains(), 2);
}

TEST_F(GoreTest, AStainKeepsItsSizeOnAScaledObjectAndSortsJustAboveIt) {
    struct Case {
        eng::Vec3 scale;
        int order, stainOrder;
    };
    const Case cases[] = {{{1, 1, 1}, 0, 1}, {{2, 2, 1}, 40, 41}, {{0.5f, 3, 1}, 32767, 32766}};
    float x = -6;
    for (const Case& c : cases) {
        eng::GameObject& box = spawn("Environment/Box", {x += 3, 3});
        box.transform().setLocalScale(c.scale);
        box.getComponent<eng::SpriteRenderer>()->setSortingOrder(c.order);
        eng::SpriteRenderer* plain =
            spawn("Effects/Stain1", {0, 8}).getComponent<eng::SpriteRenderer>();
        eng::SpriteRenderer* stain =
            box.getComponent<Splatter>()->AddSplat(kStain, {x, 3, 0}, false);
        ASSERT_NE(stain, nullptr);
        EXPECT_NEAR(stain->transform().lossyScale().x, plain->transform().lossyScale().x, 1e-4f);
        EXPECT_NEAR(stain->transform().lossyScale().y, plain->transform().lossyScale().y, 1e-4f);
        EXPECT_EQ(stain->sortingOrder(), c.stainOrder);
        EXPECT_EQ(stain->sortingLayerName(), "Default");
        auto* masked = stain->getComponent<SpriteMask::MaskedSprite>();
        ASSERT_NE(masked, nullptr);
        EXPECT_EQ(stain->sharedMaterial(), masked->Mask->GetMaterial()) << "clipped to the box";
    }
}

TEST_F(GoreTest, EveryStickmanDressesInColoursOfItsOwnDarkerAtTheBack) {
    Stickman& a = spawnStickman({-2, 0.02f});
    Stickman& b = spawnStickman({2, 0.02f});
    auto colours = [](Stickman& s) { return s.getComponent<RandomColor>(); };
    RandomColor& ca = *colours(a);
    RandomColor& cb = *colours(b);
    ASSERT_FALSE(ca._shirtSpriteRenderers.empty());
    const eng::Color front = ca._frontShirtSpriteRenderers[0]->color;
    const eng::Color middle = ca._shirtSpriteRenderers[0]->color;
    const eng::Color back = ca._backShirtSpriteRenderers[0]->color;
    EXPECT_NEAR(front.r - middle.r, ca._difference, 1e-5f);
    EXPECT_NEAR(front.g - back.g, 2 * ca._difference, 1e-5f);
    EXPECT_NE(front, cb._frontShirtSpriteRenderers[0]->color) << "two stickmen, two shirts";
    const eng::Color boots = ca._frontBootSpriteRenderer->color;
    EXPECT_NEAR(std::max({boots.r, boots.g, boots.b}), 0.25f, 1e-5f) << "boots are dark";
    const eng::Color pants = ca._frontPantsSpriteRenderers[0]->color;
    EXPECT_LE(std::max({pants.r, pants.g, pants.b}), 0.5f + 1e-5f);
    EXPECT_GE(std::max({pants.r, pants.g, pants.b}), 0.25f - 1e-5f);
}

TEST(RandomColorHsv, HuesGoRoundTheWheel) {
    struct Case {
        float h, s, v;
        eng::Color rgb;
    };
    const Case cases[] = {{0, 1, 1, {1, 0, 0, 1}},
                          {1 / 3.0f, 1, 1, {0, 1, 0, 1}},
                          {2 / 3.0f, 1, 0.5f, {0, 0, 0.5f, 1}},
                          {0.5f, 0, 0.8f, {0.8f, 0.8f, 0.8f, 1}},
                          {1, 1, 1, {1, 0, 0, 1}}};
    for (const Case& c : cases) {
        eng::Color got = RandomColor::FromHsv(c.h, c.s, c.v);
        EXPECT_NEAR(got.r, c.rgb.r, 1e-4f) << c.h;
        EXPECT_NEAR(got.g, c.rgb.g, 1e-4f) << c.h;
        EXPECT_NEAR(got.b, c.rgb.b, 1e-4f) << c.h;
    }
}

}  // namespace
}  // namespace effects_test
