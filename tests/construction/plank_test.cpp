#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/audio/audio.h"
#include "core/services/ignore_collision_between_children.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "items/glass/glass.h"
#include "tests/construction/construction_scene.h"

namespace construction_test {
namespace {

using Quillmoor::Plank;

class PlankTest : public ConstructionScene {
  protected:
    void SetUp() override {
        ConstructionScene::SetUp();
        startWithCrates();
    }
    eng::BoxCollider* solid(eng::GameObject* e) {
        return e->getComponent<Plank>()->_collisionCollider.get();
    }
    bool collide(eng::GameObject* a, eng::GameObject* b) {
        return !eng::Physics::getIgnoreCollision(*solid(a), *solid(b));
    }
    // A plank across both crates, with a plank hanging down from its middle.
    eng::GameObject* bridge() { return build("Construction/Plank", {-2.3f, 0.6f}, {2.3f, 0.6f}); }
};

TEST_F(PlankTest, AnElementWeldsToEveryBodyItsLineCrossesAndToNothingElse) {
    struct Case {
        const char* what;
        Vec2 from, to;
        std::vector<eng::GameObject**> welded;
    };
    const Case cases[] = {
        {"across both crates", {-2.3f, 0.6f}, {2.3f, 0.6f}, {&left, &right}},
        {"into the left crate", {-2.6f, 0.6f}, {-1.2f, 0.6f}, {&left}},
        {"short of the left crate", {-3.0f, 0.6f}, {-2.1f, 0.6f}, {}},
        {"through the air above", {-2, 3}, {2, 3}, {}},
        {"through the floor, which has no body", {-3, -0.5f}, {3, -0.5f}, {}},
        {"of no length inside a crate", kLeftCrate, kLeftCrate, {}},
    };
    for (const Case& c : cases) {
        eng::GameObject* element = build("Construction/Plank", c.from, c.to);
        auto joints = welds(element);
        ASSERT_EQ(joints.size(), c.welded.size()) << c.what;
        for (std::size_t i = 0; i < joints.size(); ++i) {
            EXPECT_EQ(joints[i]->connectedBody().get(), &body(*c.welded[i])) << c.what;
            EXPECT_EQ(joints[i]->breakForce(), Plank::kDefaultForceToBreakJoint) << c.what;
        }
        EXPECT_EQ(element->transform().parent(), nullptr) << c.what << ": crates are no group";
        EXPECT_EQ(body(element).bodyType(), eng::BodyType::Dynamic) << c.what;
        EXPECT_TRUE(solid(element)->enabled()) << c.what;
        EXPECT_FALSE(element->getComponent<Plank>()->_triggerCollider->enabled()) << c.what;
        EXPECT_GT(element->getComponent<Plank>()->Timestamp, 1.5e12) << c.what;
        frames(5);
        EXPECT_TRUE(finitePose(element)) << c.what;
        scene().destroy(element);
        frames(1);
    }
}

TEST_F(PlankTest, TheElementIsSizedToItsEndsInItsOwnSpace) {
    eng::GameObject* element = build("Construction/Metal Beam", {-1, 3}, {1, 4});
    auto* plank = element->getComponent<Plank>();
    const float length = std::sqrt(5.0f);
    EXPECT_NEAR(plank->From.x, 0, 1e-4f);
    EXPECT_NEAR(plank->To.x, length, 1e-4f);
    EXPECT_NEAR(plank->To.y, 0, 1e-4f);
    EXPECT_NEAR(element->getComponent<eng::SpriteRenderer>()->size.x, length, 1e-4f);
    for (eng::BoxCollider* box : element->getComponentsInChildren<eng::BoxCollider>(true)) {
        EXPECT_NEAR(box->size().x, length, 1e-4f);
        EXPECT_NEAR(box->offset().x, length / 2, 1e-4f);
    }
}

TEST_F(PlankTest, UnbreakableElementsWeldForGoodAndTemplatesSetTheirOwnLimit) {
    struct Case {
        const char* kind;
        bool unbreakable;
        float expected;
    };
    for (Case c :
         {Case{"Construction/Plank", false, 10000}, Case{"Construction/Metal Beam", false, 40000},
          Case{"Construction/Plank", true, eng::kInfinity}}) {
        eng::GameObject* element = Quillmoor::SpawnWithStamp(c.kind, {-2.3f, 0.6f});
        auto* plank = element->getComponent<Plank>();
        plank->Unbreakable = c.unbreakable;
        plank->Build({-2.3f, 0.6f}, {-1.2f, 0.6f});
        ASSERT_EQ(welds(element).size(), 1u) << c.kind;
        EXPECT_EQ(welds(element)[0]->breakForce(), c.expected) << c.kind;
        scene().destroy(element);
        frames(1);
    }
}

TEST_F(PlankTest, CrossingElementsShareOneGroupInsideWhichTheyDoNotCollide) {
    eng::GameObject* a = build("Construction/Plank", {-2, 4}, {2, 4});
    eng::GameObject* b = build("Construction/Plank", {0, 3}, {0, 5});
    eng::Transform* group = a->transform().parent();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->gameObject().name, Plank::kGroupName);
    EXPECT_EQ(b->transform().parent(), group);
    eng::GameObject* c = build("Construction/Plank", {-1, 3}, {1, 5});
    EXPECT_EQ(c->transform().parent(), group) << "drawn across both, it joins their group";
    EXPECT_EQ(group->childCount(), 3u);
    EXPECT_EQ(welds(c).size(), 2u);
    EXPECT_FALSE(collide(a, b));
    EXPECT_FALSE(collide(a, c));
    EXPECT_FALSE(collide(b, c));
    frames(30);
    for (eng::GameObject* e : {a, b, c}) EXPECT_TRUE(finitePose(e));
}

TEST_F(PlankTest, BreakingTheOnlyWeldOfATwoMemberGroupDissolvesItWithASound) {
    eng::GameObject* span = bridge();
    eng::GameObject* hanging = build("Construction/Plank", {0, 0.65f}, {0, 2.5f});
    ASSERT_EQ(welds(hanging).size(), 1u);
    eng::Ref<eng::GameObject> group = &hanging->transform().parent()->gameObject();
    const std::size_t soundsBefore = Quillmoor::Audio::Instance->LiveSoundCount();
    // Its own weight pulls the weld harder than this.
    welds(hanging)[0]->setBreakForce(1);
    frames(3);
    EXPECT_GT(Quillmoor::Audio::Instance->LiveSoundCount(), soundsBefore);
    EXPECT_EQ(span->transform().parent(), nullptr);
    EXPECT_EQ(hanging->transform().parent(), nullptr);
    EXPECT_FALSE(group) << "the group is gone";
    EXPECT_TRUE(collide(span, hanging));
    EXPECT_EQ(welds(span).size(), 2u) << "the span's own welds hold";
}

TEST_F(PlankTest, AnElementThatLosesItsLastWeldLeavesALargerGroupThatStays) {
    eng::GameObject* span = bridge();
    eng::GameObject* first = build("Construction/Plank", {-0.5f, 0.65f}, {-0.5f, 2.5f});
    eng::GameObject* second = build("Construction/Plank", {0.5f, 0.65f}, {0.5f, 2.5f});
    eng::Transform* group = span->transform().parent();
    ASSERT_EQ(group->childCount(), 3u);
    // Stressed past its strength by the element's own weight.
    welds(first)[0]->setBreakForce(1);
    frames(3);
    EXPECT_EQ(first->transform().parent(), nullptr);
    EXPECT_EQ(span->transform().parent(), group);
    EXPECT_EQ(second->transform().parent(), group);
    EXPECT_TRUE(collide(first, span));
    EXPECT_TRUE(collide(first, second));
    EXPECT_FALSE(collide(span, second));
}

TEST_F(PlankTest, AWeldThatOthersMadeTowardsAnElementDoesNotKeepItInTheGroup) {
    eng::GameObject* loose = build("Construction/Plank", {-1, 4}, {1, 4});  // no welds of its own
    eng::GameObject* across = build("Construction/Plank", {0, 3}, {0, 5});
    ASSERT_EQ(across->transform().parent(), loose->transform().parent());
    // A break on the loose one regroups it as though none of its own were left.
    loose->getComponent<Plank>()->onJointBreak(*welds(across)[0]);
    frames(2);
    EXPECT_EQ(loose->transform().parent(), nullptr);
    EXPECT_EQ(across->transform().parent(), nullptr);
}

TEST_F(PlankTest, AWeldGivesWayWhenTheLoadPassesTheElementsStrength) {
    struct Case {
        float strength;
        bool holds;
    };
    // The right crate weighs 100 N: it hangs from the weld or tears it.
    for (Case c : {Case{50, false}, Case{Plank::kDefaultForceToBreakJoint, true}}) {
        eng::GameObject* element = Quillmoor::SpawnWithStamp("Construction/Plank", {-2.3f, 0.6f});
        element->getComponent<Plank>()->ForceToBreakJoint = c.strength;
        element->getComponent<Plank>()->Build({-2.3f, 0.6f}, {2.3f, 0.6f});
        ASSERT_EQ(welds(element).size(), 2u);
        const std::size_t sounds = Quillmoor::Audio::Instance->LiveSoundCount();
        body(left).setBodyType(eng::BodyType::Kinematic);
        body(left).setVelocity({0, 1});
        bool heard = false;  // a break's sound, while it still plays
        for (int i = 0; i < 60; ++i) {
            frames(1);
            heard = heard || Quillmoor::Audio::Instance->LiveSoundCount() > sounds;
        }
        body(left).setVelocity({});
        EXPECT_EQ(right->transform().position().y > 1, c.holds) << c.strength;
        EXPECT_EQ(welds(element).size() == 2, c.holds) << c.strength;
        EXPECT_EQ(heard, !c.holds) << c.strength;
        // Back as they were for the next case.
        scene().destroy(element);
        frames(1);
        body(left).setBodyType(eng::BodyType::Dynamic);
        body(left).setPosition(kLeftCrate);
        body(left).setRotation(0);
        body(right).setPosition(kRightCrate);
        body(right).setRotation(0);
        body(right).setVelocity({});
        frames(30);
    }
}

TEST_F(PlankTest, BadEndsBuildAnElementOfNoLengthWithoutWeldsOrBrokenNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Vec2 from, to;
    };
    for (Case c : {Case{"both ends at one point", {0, 3}, {0, 3}},
                   Case{"ends closer than any direction", {0, 3}, {0, 3.000001f}},
                   Case{"an end that is no number", {0, 3}, {nan, 3}},
                   Case{"an end at infinity", {0, 3}, {inf, -inf}},
                   Case{"a start that is no number", {nan, nan}, {1, 3}}}) {
        eng::GameObject* element = Quillmoor::SpawnWithStamp("Construction/Plank", {0, 3});
        element->getComponent<Plank>()->Build(c.from, c.to);
        EXPECT_TRUE(welds(element).empty()) << c.what;
        frames(10);
        EXPECT_TRUE(finitePose(element)) << c.what;
        EXPECT_TRUE(std::isfinite(body(element).velocity().x)) << c.what;
        scene().destroy(element);
        frames(1);
    }
}

TEST_F(PlankTest, AGlassPaneBecomesBreakableGlassWithTheElementsSounds) {
    eng::GameObject* pane = build("Construction/Glass", {-1, 3}, {1, 3});
    auto* glass = pane->getComponent<Quillmoor::Glass>();
    ASSERT_NE(glass, nullptr);
    auto* plank = pane->getComponent<Plank>();
    EXPECT_EQ(glass->BreakSounds, plank->GlassBreakSounds);
    EXPECT_EQ(glass->ShardBreakSounds, plank->ShardBreakSounds);
    EXPECT_FALSE(glass->BreakSounds.empty());
    EXPECT_EQ(build("Construction/Plank", {-1, 5}, {1, 5})->getComponent<Quillmoor::Glass>(),
              nullptr);
}

}  // namespace
}  // namespace construction_test
