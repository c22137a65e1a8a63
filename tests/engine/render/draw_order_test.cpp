#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/frame_builder.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

class DrawOrder : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* c = scene_.createObject("Camera");
        camera_ = c->addComponent<Camera>();
        camera_->orthographicSize = 50;
    }

    SpriteRenderer* sprite(const std::string& name, const char* layer, int order,
                           GameObject* parent = nullptr) {
        GameObject* o = scene_.createObject(name, parent ? &parent->transform() : nullptr);
        auto* r = o->addComponent<SpriteRenderer>();
        r->setSpritePath("Square");
        r->setSortingLayerName(layer);
        r->setSortingOrder(order);
        return r;
    }
    GameObject* group(const std::string& name, const char* layer, int order) {
        GameObject* o = scene_.createObject(name);
        auto* g = o->addComponent<SortingGroup>();
        g->setSortingLayerName(layer);
        g->setSortingOrder(order);
        return o;
    }
    std::vector<std::string> drawn() {
        std::vector<DrawItem> items;
        visibleItems(*camera_, items);
        std::vector<std::string> names;
        for (const DrawItem& i : items) names.push_back(i.renderer->gameObject().name);
        return names;
    }

    Scene scene_;
    Camera* camera_ = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(DrawOrder, LayerRankComesFirstThenOrderThenDepthThenCreation) {
    sprite("front", "Front Sticker", -100);
    sprite("default", "Default", 0);
    sprite("default low", "Default", -5);
    sprite("behind", "Behind Stickman", 100);
    sprite("back", "Back Sticker", 32767);
    sprite("default twin", "Default", 0);
    SpriteRenderer* far = sprite("default far", "Default", 0);
    far->transform().setPosition(Vec3{0, 0, 5});
    EXPECT_EQ(drawn(), (Names{"back", "behind", "default low", "default far", "default",
                              "default twin", "front"}));
}

TEST_F(DrawOrder, AGroupSortsAsOneAndItsMembersAmongThemselves) {
    sprite("before", "Default", 9);
    GameObject* g = group("group", "Default", 10);
    sprite("member front", "Front Sticker", 0, g);
    sprite("member back", "Back Sticker", 50, g);
    GameObject* inner = scene_.createObject("inner", &g->transform());
    inner->addComponent<SortingGroup>()->setSortingLayerName("Behind Stickman");
    sprite("inner member", "Front Sticker", 99, inner);
    sprite("tie after", "Default", 10);
    sprite("after", "Default", 11);
    EXPECT_EQ(drawn(), (Names{"before", "member back", "inner member", "member front", "tie after",
                              "after"}));

    // A switched-off group lets its members sort on their own again.
    g->getComponent<SortingGroup>()->setEnabled(false);
    inner->getComponent<SortingGroup>()->setEnabled(false);
    EXPECT_EQ(drawn(), (Names{"member back", "before", "tie after", "after", "member front",
                              "inner member"}));
}

TEST_F(DrawOrder, ACameraDrawsOnlyItsLayersAndWhatItSees) {
    sprite("room", "Default", 0)->gameObject().layer = 3;
    sprite("backdrop", "Background", 0);
    sprite("far away", "Default", 0)->transform().setPosition(Vec2{500, 0});
    sprite("hidden", "Default", 0)->setEnabled(false);
    camera_->setSortingLayers({"Default"});
    EXPECT_EQ(drawn(), (Names{"room"}));
    camera_->cullingMask = ~(1u << 3);
    EXPECT_EQ(drawn(), (Names{}));
    camera_->cullingMask = 0xFFFFFFFFu;
    camera_->setSortingLayers({"Background"});
    EXPECT_EQ(drawn(), (Names{"backdrop"}));
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// The sort takes short cuts for the usual depths of grouping; whatever the
// keys, it must give the order the items themselves define.
TEST(DrawItemSort, GivesTheOrderOfTheItemsThemselves) {
    struct Case {
        const char* what;
        int deepest;
        std::uint64_t firstSequence;
    } cases[] = {{"renderers and groups", 2, 1},
                 {"groups in groups", 3, 1},
                 {"sequences past 32 bits", 2, 0xFFFFFF00u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 random(7);
        auto pick = [&](int n) { return static_cast<int>(random() % n); };
        const float depths[] = {-2, -0.0f, 0, 0.5f, 3};
        std::uint64_t sequence = c.firstSequence;
        std::vector<DrawItem> items(400);
        for (DrawItem& item : items) {
            item.length = 1 + pick(c.deepest);
            for (int k = 0; k < item.length; ++k)
                // Shared group keys at the front, as members of one group have.
                item.path[k] = k + 1 < item.length && pick(2)
                                   ? SortKey{pick(2), pick(3) - 1, depths[pick(5)], 1u + pick(4)}
                                   : SortKey{pick(3), pick(5) - 2, depths[pick(5)], sequence++};
        }
        std::vector<DrawItem> expected = items;
        std::sort(expected.begin(), expected.end());
        sortDrawItems(items);
        ASSERT_EQ(items.size(), expected.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_FALSE(items[i] < expected[i] || expected[i] < items[i]) << i;
        }
    }
}

}  // namespace
}  // namespace eng
