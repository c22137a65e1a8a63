#include <gtest/gtest.h>

#include "engine/scene/scene.h"

namespace {

void expectNear(eng::Vec2 a, eng::Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

struct TransformTest : ::testing::Test {
    eng::Scene scene;
    eng::GameObject* parent = scene.createObject("P");
    eng::GameObject* child = scene.createObject("C", &parent->transform());
};

TEST_F(TransformTest, ChildWorldPoseComposesPositionRotationAndScale) {
    parent->transform().setLocalPosition({1, 2, 0});
    parent->transform().setLocalRotation(90);
    parent->transform().setLocalScale({2, 2, 1});
    child->transform().setLocalPosition({1, 0, 0});
    child->transform().setLocalRotation(10);
    expectNear(child->transform().position().xy(), {1, 4});
    EXPECT_NEAR(child->transform().rotation(), 100, 1e-4f);
    EXPECT_EQ(child->transform().lossyScale(), (eng::Vec3{2, 2, 1}));
}

TEST_F(TransformTest, NegativeXScaleMirrorsChildrenPositionsAndRotations) {
    child->transform().setLocalPosition({1, 1, 0});
    child->transform().setLocalRotation(30);
    parent->transform().setLocalScale({-1, 1, 1});
    expectNear(child->transform().position().xy(), {-1, 1});
    EXPECT_NEAR(child->transform().rotation(), -30, 1e-4f);
    EXPECT_TRUE(child->transform().mirrored());
    // Setting a world rotation under a mirror round-trips.
    child->transform().setRotation(-50);
    EXPECT_NEAR(child->transform().localRotation(), 50, 1e-4f);
}

TEST_F(TransformTest, WorldSettersAndPointConversionsRoundTrip) {
    parent->transform().setLocalPosition({3, -1, 0});
    parent->transform().setLocalRotation(45);
    parent->transform().setLocalScale({2, 0.5f, 1});
    child->transform().setPosition(eng::Vec2{5, 5});
    expectNear(child->transform().position().xy(), {5, 5});
    eng::Vec2 p{0.3f, -2};
    expectNear(parent->transform().inverseTransformPoint(parent->transform().transformPoint(p)), p);
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessToldOtherwise) {
    parent->transform().setLocalPosition({2, 0, 0});
    eng::GameObject* other = scene.createObject("O");
    other->transform().setLocalPosition({-5, 1, 0});
    other->transform().setLocalRotation(30);
    child->transform().setLocalPosition({1, 1, 0});
    eng::Vec2 before = child->transform().position().xy();
    child->transform().setParent(&other->transform());
    expectNear(child->transform().position().xy(), before);
    child->transform().setParent(nullptr, false);
    expectNear(child->transform().position().xy(), child->transform().localPosition().xy());
    EXPECT_EQ(scene.roots().back(), child);
}

TEST_F(TransformTest, FindAndPathsAddressObjectsByName) {
    eng::GameObject* leaf = scene.createObject("Leaf", &child->transform());
    EXPECT_EQ(parent->transform().find("C/Leaf"), &leaf->transform());
    EXPECT_EQ(leaf->transform().find("../.."), &parent->transform());
    EXPECT_EQ(parent->transform().find("Nope"), nullptr);
    EXPECT_EQ(leaf->path(), "/P/C/Leaf");
    EXPECT_EQ(parent->path(), "/P");
    EXPECT_EQ(scene.find("/P/C/Leaf"), leaf);
}

TEST_F(TransformTest, WorldVersionChangesForTheSubtreeOnly) {
    auto childVersion = child->transform().worldVersion();
    auto parentVersion = parent->transform().worldVersion();
    child->transform().setLocalPosition({1, 0, 0});
    EXPECT_EQ(parent->transform().worldVersion(), parentVersion);
    EXPECT_NE(child->transform().worldVersion(), childVersion);
    childVersion = child->transform().worldVersion();
    parent->transform().setLocalRotation(5);
    EXPECT_NE(child->transform().worldVersion(), childVersion);
}

// Moves of a hierarchy come in bursts (physics writes every body of a
// ragdoll, parents first); whoever read a version in between still sees each
// later move, and every pose comes out right.
TEST_F(TransformTest, AVersionReadBetweenMovesOfAnAncestorSeesTheLaterMove) {
    eng::GameObject* grandchild = scene.createObject("G", &child->transform());
    grandchild->transform().setLocalPosition({1, 0, 0});
    struct Case {
        const char* what;
        eng::Transform* read;
        eng::Transform* moved;
    } cases[] = {
        {"the grandchild, between moves of the parent", &grandchild->transform(),
         &parent->transform()},
        {"the grandchild, then the child moves", &grandchild->transform(), &child->transform()},
        {"the child, then the parent moves", &child->transform(), &parent->transform()},
    };
    std::uint64_t read = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parent->transform().setLocalPosition({1, 0, 0});
        read = c.read->worldVersion();
        c.moved->setLocalRotation(c.moved->localRotation() + 90);
        EXPECT_NE(c.read->worldVersion(), read);
        parent->transform().setLocalPosition({1, 0, 0});
        auto latest = eng::Transform::latestVersion();
        c.moved->setLocalRotation(c.moved->localRotation() + 90);
        EXPECT_NE(eng::Transform::latestVersion(), latest);
    }
    // As physics writes poses: a read between writes down the hierarchy holds.
    child->transform().setLocalPosition({2, 0, 0});
    read = child->transform().worldVersion();
    grandchild->transform().setLocalPosition({1, 0, 0});
    parent->transform().setLocalRotation(45);
    EXPECT_NE(child->transform().worldVersion(), read) << "a parent moved after the burst";
    parent->transform().setLocalPosition({0, 0, 0});
    parent->transform().setLocalRotation(90);
    child->transform().setLocalPosition({1, 0, 0});
    child->transform().setLocalRotation(90);
    expectNear(grandchild->transform().position().xy(), {-1, 1});
    EXPECT_NEAR(grandchild->transform().rotation(), 180, 1e-4f);
}

// Physics reads only the newest version of the transforms it uses, so the
// moves it sees are those of such transforms, however they came under the
// one that moves.
TEST_F(TransformTest, TheLatestPhysicsVersionSeesEveryMoveOfATransformPhysicsUses) {
    for (bool byMovingItsHolder : {false, true}) {
        SCOPED_TRACE(byMovingItsHolder ? "a subtree holding one moved under it"
                                       : "made a physics user under the moved one");
        eng::Transform& moved = scene.createObject("Moved")->transform();
        eng::Transform& mid = scene.createObject("Mid", &moved)->transform();
        eng::Transform& holder = scene.createObject("Holder")->transform();
        eng::Transform& used = scene.createObject("Used", &holder)->transform();
        if (byMovingItsHolder) {
            used.addPhysicsUser();
            eng::Transform::latestPhysicsVersion();
            holder.setParent(&mid);
        } else {
            holder.setParent(&mid);
            used.addPhysicsUser();
        }
        moved.setLocalPosition({1, 0, 0});  // out of date, its version unread
        auto latest = eng::Transform::latestPhysicsVersion();
        moved.setLocalRotation(90);
        EXPECT_NE(eng::Transform::latestPhysicsVersion(), latest);
        used.removePhysicsUser();
    }
}

// A reader of a physics user's world scale works it out again only when the
// count moved: each way that scale can change moves it; a scale set to what
// it was, or one that no physics user sits below, need not.
TEST_F(TransformTest, ThePhysicsScaleCountMovesForEveryChangeOfAPhysicsUsersScale) {
    eng::Transform& holder = scene.createObject("Holder")->transform();
    eng::Transform& used = scene.createObject("Used", &holder)->transform();
    eng::Transform& other = scene.createObject("Other")->transform();
    used.addPhysicsUser();
    struct Case {
        const char* what;
        void (*change)(eng::Transform& holder, eng::Transform& used, eng::Transform& other);
        bool moves;
    };
    const Case cases[] = {
        {"its own scale",
         [](auto&, auto& u, auto&) {
             u.setLocalScale({2, 2, 1});
         },
         true},
        {"a parent's scale",
         [](auto& h, auto&, auto&) {
             h.setLocalScale({3, 1, 1});
         },
         true},
        {"mirrored",
         [](auto& h, auto&, auto&) {
             h.setLocalScale({-3, 1, 1});
         },
         true},
        {"moved under another", [](auto&, auto& u, auto& o) { u.setParent(&o, false); }, true},
        {"its holder moved under another",
         [](auto& h, auto& u, auto& o) {
             u.setParent(&h, false);
             h.setParent(&o, true);
         },
         true},
        {"its scale set to what it was",
         [](auto&, auto& u, auto&) { u.setLocalScale(u.localScale()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto before = eng::Transform::physicsScaleChanges();
        c.change(holder, used, other);
        EXPECT_EQ(eng::Transform::physicsScaleChanges() != before, c.moves);
    }
    eng::Transform& alone = scene.createObject("Alone")->transform();
    auto before = eng::Transform::physicsScaleChanges();
    alone.setLocalScale({5, 5, 1});
    EXPECT_EQ(eng::Transform::physicsScaleChanges(), before) << "no physics user below";
    used.removePhysicsUser();
}

// A move skips the children nobody looked at since the last one, so whatever
// makes one worth looking at again must reach the next move: its pose or
// version read, every version read at once, physics using it, its siblings
// rearranged. Each case tells it the way a reader would: by the pose, or by a
// version read before the move (reading the pose would look again).
TEST_F(TransformTest, AMoveReachesEveryChildLookedAtOrRearrangedSinceTheLastMove) {
    enum class Tell { Pose, ItsVersion, LatestVersion, LatestPhysicsVersion };
    struct Case {
        const char* what;
        Tell tell;
        void (*between)(eng::Transform& shown, eng::Transform& sibling, eng::Scene&);
    } cases[] = {
        {"its pose read", Tell::Pose,
         [](eng::Transform& t, eng::Transform&, eng::Scene&) { t.position(); }},
        {"its version read", Tell::ItsVersion, nullptr},
        {"every version read", Tell::LatestVersion, nullptr},
        {"used by physics", Tell::LatestPhysicsVersion,
         [](eng::Transform& t, eng::Transform&, eng::Scene&) { t.addPhysicsUser(); }},
        {"read, then a sibling before it destroyed", Tell::Pose,
         [](eng::Transform& t, eng::Transform& sibling, eng::Scene& scene) {
             t.position();
             scene.destroyImmediate(&sibling.gameObject());
         }},
        {"read, then a sibling before it moved away", Tell::Pose,
         [](eng::Transform& t, eng::Transform& sibling, eng::Scene&) {
             t.position();
             sibling.setParent(nullptr);
         }},
        {"read, then put first", Tell::Pose,
         [](eng::Transform& t, eng::Transform&, eng::Scene&) {
             t.position();
             t.setSiblingIndex(0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Transform& moved = scene.createObject("Moved")->transform();
        eng::Transform& sibling = scene.createObject("Sibling", &moved)->transform();
        eng::Transform& shown = scene.createObject("Shown", &moved)->transform();
        shown.setLocalPosition({2, 0, 0});
        moved.setLocalPosition({1, 0, 0});  // both children out of date, unread
        if (c.between) c.between(shown, sibling, scene);
        std::uint64_t read = 0;
        if (c.tell == Tell::ItsVersion) read = shown.worldVersion();
        if (c.tell == Tell::LatestVersion) read = eng::Transform::latestVersion();
        if (c.tell == Tell::LatestPhysicsVersion) read = eng::Transform::latestPhysicsVersion();
        moved.setLocalRotation(90);
        if (c.tell == Tell::ItsVersion) {
            EXPECT_NE(shown.worldVersion(), read);
        } else if (c.tell == Tell::LatestVersion) {
            EXPECT_GT(shown.worldVersion(), read);
        } else if (c.tell == Tell::LatestPhysicsVersion) {
            EXPECT_NE(eng::Transform::latestPhysicsVersion(), read);
        }
        expectNear(shown.position().xy(), {1, 2});
        if (c.tell == Tell::LatestPhysicsVersion) shown.removePhysicsUser();
        scene.destroyImmediate(&moved.gameObject());
    }
}

TEST_F(TransformTest, ACycleIsRefused) {
    EXPECT_THROW(parent->transform().setParent(&child->transform()), std::logic_error);
}

}  // namespace
