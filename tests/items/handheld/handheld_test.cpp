#include <gtest/gtest.h>

#include "app/game_statics.h"
#include "core/settings/settings.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/time/time.h"
#include "engine/util/random.h"
#include "items/handheld/handheld.h"
#include "ragdoll/hands/hand.h"

namespace {
using namespace Quillmoor;

struct HandheldTest : ::testing::Test {
    HandheldTest() {
        eng::Time::reset();
        eng::Random::seed(5);
    }
    ~HandheldTest() override { qm::resetGameStatics(); }
    eng::Scene scene;
};

TEST_F(HandheldTest, ASortingGroupGoesJustBehindTheHandWhileHeldAndBackAfter) {
    eng::GameObject* item = scene.createObject("Item");
    item->addComponent<eng::SortingGroup>()->setSortingOrder(5);
    auto* handheld = item->addComponent<Handheld>();
    eng::GameObject* handObject = scene.createObject("Hand");
    handObject->addComponent<eng::SpriteRenderer>()->setSortingOrder(40);
    auto* hand = handObject->addComponent<Hand>();
    scene.frame(0.02f);  // first frames: the item finds its group

    handheld->SetHand(*hand);
    EXPECT_EQ(handheld->Hand.get(), hand);
    EXPECT_EQ(handheld->_sortingGroup->sortingOrder(), 30);
    handheld->LoseHand();
    EXPECT_FALSE(handheld->Hand);
    EXPECT_EQ(handheld->_sortingGroup->sortingOrder(), 5);
    handheld->Use();  // a plain item does nothing
}

TEST_F(HandheldTest, ItemsKnowTheirRenderersAndTheirFirstOrders) {
    eng::GameObject* knife = eng::Templates::instantiate(scene, "Handhelds/Knife", {0, 0});
    auto* handheld = knife->getComponent<Handheld>();
    ASSERT_EQ(handheld->SpriteRenderers.size(), 1u);
    const eng::SpriteRenderer& r = *handheld->SpriteRenderers.front();
    ASSERT_TRUE(handheld->BackedUpOrder(r));
    EXPECT_EQ(*handheld->BackedUpOrder(r), r.sortingOrder());
    EXPECT_TRUE(handheld->TriggerHandPoint);
    scene.frame(0.02f);
    EXPECT_TRUE(handheld->RigidBody);
    EXPECT_TRUE(handheld->_collider);
}

TEST_F(HandheldTest, RandomFlipMirrorsAboutHalfTheNewItemsAndOnlyWhenSwitchedOn) {
    for (float on : {0.0f, 1.0f}) {
        Settings::RandomFlipOnSpawn = on;
        int mirrored = 0;
        for (int i = 0; i < 60; ++i) {
            eng::GameObject* hammer =
                eng::Templates::instantiate(scene, "Handhelds/Hammer", {i * 1.0f, 0});
            scene.frame(0.02f);
            float x = hammer->transform().localScale().x;
            EXPECT_EQ(std::fabs(x), 1);
            mirrored += x < 0 ? 1 : 0;
            scene.destroy(hammer);
        }
        if (on > 0) {
            EXPECT_GT(mirrored, 15);
            EXPECT_LT(mirrored, 45);
        } else {
            EXPECT_EQ(mirrored, 0);
        }
    }
}

}  // namespace
