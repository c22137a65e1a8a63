#include <gtest/gtest.h>

#include "construction/ropes/data_holder.h"
#include "construction/ropes/rope_attacher.h"
#include "construction/ropes/rope_bridge.h"
#include "core/settings/settings.h"
#include "engine/physics/distance_joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/spring_joint.h"
#include "engine/render/line_renderer.h"
#include "engine/templates/templates.h"
#include "engine/time/time.h"
#include "tests/construction/rope_scene.h"

namespace construction_test {
using Quillmoor::RopeAttacher;
using Quillmoor::RopeBridge;

class RopeTest : public RopeScene {
  protected:
    RopeAttacher& newRope(bool rubber = false) {
        eng::GameObject* o = eng::Templates::instantiate(
            scene(), rubber ? "Construction/Rubber Rope" : "Construction/Rope");
        return *o->getComponent<RopeAttacher>();
    }
    // A rope from the middle of `from`'s underside (or its centre) to the
    // centre of `to`, made as the rope tool makes it.
    RopeAttacher& tie(eng::RigidBody& from, eng::Vec2 fromLocal, eng::RigidBody& to,
                      bool rubber = false) {
        RopeAttacher& rope = newRope(rubber);
        rope.AttachTo(&from, eng::Vec3{fromLocal, 0}, &to, &colliderOf(from), &colliderOf(to),
                      to.position());
        return rope;
    }
    static float gap(RopeAttacher& rope) {
        return eng::distance(rope.worldStart(), rope.worldEnd());
    }
};

// A 10 kg crate on a rope 2 long under a platform: the rope holds it at its
// length (a rope only pulls), however far below it started.
TEST_F(RopeTest, AnOrdinaryRopeStopsTheCrateAtItsLengthButLetsItCloser) {
    eng::RigidBody& top = platform({0, 7});
    eng::RigidBody& box = crate({0, 5});
    RopeAttacher& rope = tie(top, {0, -0.15f}, box);
    ASSERT_TRUE(rope._jointSet);
    auto* joint = dynamic_cast<eng::DistanceJoint*>(rope.Joint.get());
    ASSERT_TRUE(joint);
    EXPECT_TRUE(joint->maxDistanceOnly());
    EXPECT_NEAR(joint->distance(), 1.85f, 1e-4f);
    EXPECT_EQ(&joint->gameObject(), &top.gameObject());

    box.setVelocity({0, -6});
    seconds(3);
    EXPECT_LT(gap(rope), 1.85f + 0.05f);
    EXPECT_GT(gap(rope), 1.6f);

    // Thrown upwards, the crate rises nearer than the rope's length.
    box.setVelocity({0, 5});
    frames(6);
    EXPECT_LT(gap(rope), 1.5f);
}

// A rubber rope made 3 long pulls back once stretched past 3, and pushed to
// 2 it does not push: its rest length follows down to 2, never past 3.
TEST_F(RopeTest, ARubberRopePullsWhenStretchedAndNeverPushes) {
    eng::Physics::setGravity({0, 0});
    eng::RigidBody& left = crate({-1.5f, 4});
    eng::RigidBody& right = crate({1.5f, 4});
    RopeAttacher& rope = tie(left, {0, 0}, right, true);
    ASSERT_TRUE(rope._jointSet);
    auto* spring = dynamic_cast<eng::SpringJoint*>(rope.Joint.get());
    ASSERT_TRUE(spring);
    EXPECT_FLOAT_EQ(rope.RubberRopeInitialDistance, 3);
    auto* holder = left.gameObject().getComponent<Quillmoor::DataHolder>();
    ASSERT_TRUE(holder);
    EXPECT_FLOAT_EQ(holder->Number, 3);

    right.setPosition({3.5f, 4});
    left.setPosition({-1.5f, 4});
    frames(2);
    EXPECT_FLOAT_EQ(spring->distance(), 3);
    frames(10);
    EXPECT_LT(right.velocity().x, -0.5f) << "stretched to 5, it pulls the crates together";

    right.setVelocity({});
    left.setVelocity({});
    right.setPosition({0.5f, 4});
    left.setPosition({-1.5f, 4});
    frames(20);
    EXPECT_LE(spring->distance(), 2.01f);
    EXPECT_NEAR(spring->distance(), gap(rope), 0.05f);
    EXPECT_LE(right.velocity().x, 0.05f) << "pushed to 2, it does not push them apart";
    EXPECT_LE(gap(rope), 2.01f);
    eng::Physics::setGravity({0, -10});
}

struct Drop {
    bool rubber;
    float stretchesAtLeast, stretchesAtMost;
};

class RopeDropTest : public RopeTest, public ::testing::WithParamInterface<Drop> {};

// A crate thrown down at 8 units a second from its rope's length: a rope
// holds it there, rubber gives (about v times the square root of m / k, with
// k from 2 hertz: 0.64) and throws it back up.
TEST_P(RopeDropTest, ACrateThrownDownIsCaughtAndOnRubberBouncesBack) {
    const Drop c = GetParam();
    eng::RigidBody& top = platform({0, 7.5f});
    eng::RigidBody& box = crate({0, 5.5f});
    RopeAttacher& rope = tie(top, {0, -0.15f}, box, c.rubber);
    const float made = gap(rope);
    box.setVelocity({0, -8});
    float longest = made;
    int lowestFrame = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        if (gap(rope) > longest) longest = gap(rope), lowestFrame = i;
    }
    EXPECT_GE(longest - made, c.stretchesAtLeast);
    EXPECT_LE(longest - made, c.stretchesAtMost);
    if (!c.rubber) return;
    float lowest = box.position().y;
    float highest = lowest;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        highest = std::max(highest, box.position().y);
    }
    EXPECT_LT(lowestFrame, 30);
    EXPECT_GT(highest, 7.35f - longest + 0.4f) << "thrown back up";
}

INSTANTIATE_TEST_SUITE_P(Kinds, RopeDropTest,
                         ::testing::Values(Drop{false, 0, 0.06f}, Drop{true, 0.4f, 0.9f}));

struct Toughness {
    float setting;
    float crateMass;
    bool breaks;
};

class RopeToughnessTest : public RopeTest, public ::testing::WithParamInterface<Toughness> {};

// A hanging crate pulls with its weight, mass times 10.
TEST_P(RopeToughnessTest, TheRopeBreaksOnlyUnderMoreThanItsToughness) {
    const Toughness c = GetParam();
    Quillmoor::Settings::RopeToughness = c.setting;
    eng::RigidBody& top = platform({0, 7});
    eng::RigidBody& box = crate({0, 5});
    box.setMass(c.crateMass);
    RopeAttacher& rope = tie(top, {0, -0.15f}, box);
    EXPECT_EQ(rope.BreakForce, c.setting < 100000 ? c.setting : eng::kInfinity);
    eng::Ref<eng::GameObject> ropeObject = &rope.gameObject();
    seconds(2);
    EXPECT_EQ(!ropeObject, c.breaks);
    if (c.breaks) {
        EXPECT_EQ(top.gameObject().getComponent<eng::DistanceJoint>(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Weights, RopeToughnessTest,
                         ::testing::Values(Toughness{10000, 10, false}, Toughness{50, 10, true},
                                           Toughness{200, 10, false},
                                           Toughness{100000, 50000, false}));

struct Departure {
    const char* what;
    void (*act)(eng::Scene&, eng::RigidBody& first, eng::RigidBody& second);
};

class RopeDepartureTest : public RopeTest, public ::testing::WithParamInterface<Departure> {};

TEST_P(RopeDepartureTest, TheRopeGoesWithEitherBody) {
    eng::RigidBody& top = platform({0, 7});
    eng::RigidBody& box = crate({0, 5});
    RopeAttacher& rope = tie(top, {0, -0.15f}, box);
    eng::Ref<eng::GameObject> ropeObject = &rope.gameObject();
    frames(2);
    GetParam().act(scene(), top, box);
    frames(2);
    EXPECT_FALSE(ropeObject) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RopeDepartureTest,
    ::testing::Values(
        Departure{"second body switched off",
                  [](eng::Scene&, eng::RigidBody&, eng::RigidBody& b) {
                      b.gameObject().setActive(false);
                  }},
        Departure{"second body destroyed", [](eng::Scene& s, eng::RigidBody&,
                                              eng::RigidBody& b) { s.destroy(&b.gameObject()); }},
        Departure{"first body destroyed", [](eng::Scene& s, eng::RigidBody& a,
                                             eng::RigidBody&) { s.destroy(&a.gameObject()); }},
        Departure{"cut", [](eng::Scene& s, eng::RigidBody& a, eng::RigidBody&) {
                      for (eng::GameObject* root : s.roots())
                          for (auto* r : root->getComponentsInChildren<RopeAttacher>()) r->Remove();
                  }}));

// Ropes that cannot be made leave nothing behind and no body hurt.
TEST_F(RopeTest, ARopeThatCannotBeMadeMakesNothing) {
    eng::RigidBody& box = crate({0, 4});
    eng::RigidBody& other = crate({3, 4});
    struct Case {
        const char* what;
        eng::RigidBody* end;
        eng::Vec2 endPoint;
    } cases[] = {
        {"from a body to itself", &box, {0.4f, 4.4f}},
        {"to a point that is nowhere", &other, {std::nanf(""), 4}},
        {"to a point at infinity", &other, {eng::kInfinity, 4}},
    };
    for (const Case& c : cases) {
        RopeAttacher& rope = newRope();
        rope.AttachTo(&box, {0, 0, 0}, c.end, &colliderOf(box), &colliderOf(*c.end), c.endPoint);
        EXPECT_FALSE(rope._jointSet) << c.what;
        EXPECT_FALSE(rope.Joint) << c.what;
        EXPECT_EQ(rope.getComponent<RopeBridge>(), nullptr) << c.what;
    }
    RopeAttacher& fromNothing = newRope();
    fromNothing.Attach({-6, 7}, {6, 7}, 3);
    EXPECT_FALSE(fromNothing._jointSet) << "the blueprint form finds no bodies in empty air";
    EXPECT_EQ(box.gameObject().getComponent<eng::DistanceJoint>(), nullptr);
    seconds(1);
    EXPECT_TRUE(finitePose(box));
    EXPECT_TRUE(finitePose(other));
}

// The blueprint form finds the bodies at the two points and takes the
// distance it is given.
TEST_F(RopeTest, TheBlueprintFormTiesTheBodiesAtItsPoints) {
    eng::RigidBody& top = platform({0, 7});
    eng::RigidBody& box = crate({0, 5});
    moveTo({6, 2});  // the pointer off the tool bar: picks refuse the interface
    RopeAttacher& rope = newRope();
    rope.Attach({0.5f, 6.85f}, {0, 5.5f}, 2.5f);
    ASSERT_TRUE(rope._jointSet);
    EXPECT_EQ(&rope.Joint->gameObject(), &top.gameObject());
    EXPECT_EQ(rope.Joint->connectedBody().get(), &box);
    EXPECT_FLOAT_EQ(dynamic_cast<eng::DistanceJoint*>(rope.Joint.get())->distance(), 2.5f);
    EXPECT_NEAR(eng::distance(rope.worldStart(), {0.5f, 6.85f}), 0, 1e-4f);
}

// The picture: a chain of ten points from one anchor to the other, drawn as
// it is, sagging under gravity more the slacker its links are.
TEST_F(RopeTest, ThePictureHangsBetweenTheAnchors) {
    eng::RigidBody& left = platform({-3, 6});
    eng::RigidBody& right = platform({3, 6});
    RopeAttacher& rope = tie(left, {1.8f, 0}, right);
    frames(30);
    RopeBridge* bridge = rope._ropeBridge.get();
    ASSERT_TRUE(bridge);
    EXPECT_TRUE(bridge->lengthSet);
    EXPECT_NEAR(bridge->singleSegmentLength, 0.42f, 1e-4f);
    auto* line = rope.getComponent<eng::LineRenderer>();
    ASSERT_EQ(line->positionCount(), 10);
    EXPECT_FLOAT_EQ(line->startWidth, bridge->lineWidth);
    EXPECT_NEAR(eng::distance(line->getPosition(0).xy(), rope.worldStart()), 0, 1e-4f);
    // The relaxation ends by moving the last point, so it lies near its anchor.
    EXPECT_NEAR(eng::distance(line->getPosition(9).xy(), rope.worldEnd()), 0, 0.1f);
    for (int i = 1; i < 10; ++i)
        EXPECT_GT(line->getPosition(i).x, line->getPosition(i - 1).x) << "in order, point " << i;
    const float tautMiddle = line->getPosition(5).y;
    EXPECT_NEAR(tautMiddle, 6, 0.15f);

    bridge->singleSegmentLength = 0.6f;
    frames(60);
    EXPECT_LT(line->getPosition(5).y, tautMiddle - 0.5f);
}

// While time stands still the picture still follows a body the user drags.
TEST_F(RopeTest, WhilePausedThePictureFollowsADraggedBody) {
    eng::RigidBody& top = platform({0, 7});
    eng::RigidBody& box = crate({0, 5});
    RopeAttacher& rope = tie(top, {0, -0.15f}, box);
    frames(10);
    eng::Time::setTimeScale(0);
    box.transform().setPosition(eng::Vec2{2, 5});
    frames(3);
    auto* line = rope.getComponent<eng::LineRenderer>();
    EXPECT_NEAR(line->getPosition(9).x, 2, 0.1f);
    EXPECT_NEAR(rope._ropeBridge->EndPoint.x, 2, 1e-3f);
}

}  // namespace construction_test

namespace construction_test {

// The chain's step as written out plainly: a verlet move under a share of
// gravity, then passes that pin both ends and pull each link to its rest
// length along the line between its points (the first link moving only its
// far end).
void referenceStep(std::vector<RopeBridge::RopeSegment>& chain, eng::Vec2 start, eng::Vec2 end,
                   float rest, int passes, eng::Vec2 g, float dt) {
    float k = eng::distance(start, end) / rest;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        eng::Vec2 v = chain[i].posNow - chain[i].posOld;
        chain[i].posOld = chain[i].posNow;
        chain[i].posNow += (v + g / k) * dt;
    }
    for (int pass = 0; pass < passes; ++pass) {
        chain.front().posNow = start;
        chain.back().posNow = end;
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            eng::Vec2& a = chain[i].posNow;
            eng::Vec2& b = chain[i + 1].posNow;
            float d = eng::distance(a, b);
            eng::Vec2 direction = d > rest ? (a - b) : (b - a);
            direction = direction.magnitude() <= 0.00001f ? eng::Vec2{} : direction.normalized();
            eng::Vec2 change = direction * std::abs(d - rest);
            if (i == 0) {
                b += change;
            } else {
                a -= change * 0.5f;
                b += change * 0.5f;
            }
        }
    }
}

TEST_F(RopeTest, APictureStepsAsThePlainChainDoes) {
    auto* bridge = scene().createObject("Picture")->addComponent<RopeBridge>();
    bridge->StartPoint = {0, 6};
    bridge->EndPoint = {1.5f, 4.5f};
    bridge->singleSegmentLength = 0.3f;
    for (int s = 0; s < 10; ++s) {
        eng::Vec2 p{0.15f * s, 6 - 0.2f * s};
        bridge->ropeSegments.push_back({p, p + eng::Vec2{0.01f, 0}});
    }
    std::vector<RopeBridge::RopeSegment> plain = bridge->ropeSegments;
    for (int step = 0; step < 30; ++step) {
        bridge->Simulate({0, -10}, 0.02f);
        referenceStep(plain, bridge->StartPoint, bridge->EndPoint, 0.3f, 20, {0, -10}, 0.02f);
    }
    for (int s = 0; s < 10; ++s)
        EXPECT_NEAR(eng::distance(bridge->ropeSegments[s].posNow, plain[s].posNow), 0, 1e-4f) << s;
}

// Pictures stepped together, side by side, land exactly where each would
// alone, whatever their lengths, and chains of other sizes among them.
TEST_F(RopeTest, PicturesSteppedTogetherMoveAsEachAlone) {
    std::vector<RopeBridge*> together, alone;
    for (int copy = 0; copy < 2; ++copy)
        for (int i = 0; i < 11; ++i) {
            auto* b = scene().createObject("Picture")->addComponent<RopeBridge>();
            b->totalSegments = i == 4 ? 6 : 10;
            b->constraints = i == 7 ? 5 : 20;
            b->singleSegmentLength = 0.05f + 0.03f * i;
            b->StartPoint = {-3.0f + i, 6};
            b->EndPoint = {-2.0f + i * 1.1f, 4.0f - 0.1f * i};
            for (int s = 0; s < b->totalSegments; ++s) {
                eng::Vec2 p = eng::lerp(b->StartPoint, b->EndPoint, s / 9.0f) +
                              eng::Vec2{0.01f * s * i, -0.02f * s};
                b->ropeSegments.push_back({p, p + eng::Vec2{0.001f * i, 0.002f}});
            }
            (copy == 0 ? together : alone).push_back(b);
        }
    for (int step = 0; step < 5; ++step) {
        RopeBridge::SimulateAll(together, {0, -10}, 0.02f);
        for (RopeBridge* b : alone) b->Simulate({0, -10}, 0.02f);
    }
    for (std::size_t i = 0; i < together.size(); ++i)
        for (std::size_t s = 0; s < together[i]->ropeSegments.size(); ++s) {
            EXPECT_EQ(together[i]->ropeSegments[s].posNow, alone[i]->ropeSegments[s].posNow)
                << "chain " << i << " point " << s;
            EXPECT_EQ(together[i]->ropeSegments[s].posOld, alone[i]->ropeSegments[s].posOld);
        }
}

}  // namespace construction_test
