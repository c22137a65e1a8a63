#include <gtest/gtest.h>

#include "construction/connectors/auto_joint.h"
#include "core/settings/settings.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "tests/construction/construction_scene.h"

namespace construction_test {
namespace {

using Quillmoor::AutoJoint;

class ConnectorTest : public ConstructionScene {
  protected:
    void SetUp() override {
        ConstructionScene::SetUp();
        startEmpty();
    }
    // A free body that passes through `other` (so both can lie under one connector).
    eng::GameObject* slab(const char* name, Vec2 at, eng::GameObject* other = nullptr) {
        eng::GameObject* o = scene().createObject(name);
        o->transform().setPosition(at);
        o->addComponent<eng::RigidBody>()->setMass(2);
        o->addComponent<eng::BoxCollider>()->setSize({1, 0.4f});
        if (other)
            eng::Physics::ignoreCollision(*o->getComponent<eng::Collider>(),
                                          *other->getComponent<eng::Collider>());
        return o;
    }
    // Held by a handle: a connector that removes itself reads as none.
    eng::Ref<AutoJoint> place(const char* kind, Vec2 at) {
        eng::Ref<AutoJoint> connector =
            Quillmoor::SpawnWithStamp(kind, at)->getComponent<AutoJoint>();
        frames(2);  // its first frame comes after the one it was made in
        return connector;
    }
    static float relativeTurn(eng::GameObject* a, eng::GameObject* b) {
        return b->transform().rotation() - a->transform().rotation();
    }
};

TEST_F(ConnectorTest, AConnectorJoinsWhatLiesUnderItOrRemovesItself) {
    eng::GameObject* lone = slab("Lone", {-4, 5});
    eng::GameObject* under = slab("Under", {3, 5});
    eng::GameObject* over = slab("Over", {3.3f, 5}, under);
    struct Case {
        const char* what;
        Vec2 at;
        eng::GameObject* first;
        eng::GameObject* second;
    };
    const Case cases[] = {
        {"over nothing", {0, 6}, nullptr, nullptr},
        {"over the floor, a wall without a body", {0, -0.1f}, nullptr, nullptr},
        {"over one body", {-4, 5}, lone, nullptr},
        {"over two bodies", {3.2f, 5}, under, over},
    };
    for (const Case& c : cases) {
        eng::Ref<AutoJoint> connector = place("Construction/Screw", c.at);
        if (!c.first) {
            EXPECT_FALSE(connector) << c.what;
            continue;
        }
        ASSERT_TRUE(connector) << c.what;
        eng::AnchoredJoint* joint = connector->Joint.get();
        ASSERT_NE(joint, nullptr) << c.what;
        eng::RigidBody* connected = joint->connectedBody().get();
        eng::GameObject* joined[2] = {&joint->gameObject(),
                                      connected ? &connected->gameObject() : nullptr};
        // Two bodies come in the order the overlap found them.
        if (joined[0] == c.second) std::swap(joined[0], joined[1]);
        EXPECT_EQ(joined[0], c.first) << c.what;
        EXPECT_EQ(joined[1], c.second) << c.what;
    }
    // Pinned to the world, the lone body hangs where it was instead of falling.
    frames(60);
    EXPECT_NEAR(lone->transform().position().y, 5, 0.1f);
    EXPECT_LT(under->transform().position().y, 4) << "two joined bodies fall together";
    EXPECT_NEAR(
        eng::distance(under->transform().position().xy(), over->transform().position().xy()), 0.3f,
        0.02f);
}

TEST_F(ConnectorTest, AScrewHoldsTheTurnOfTwoBodiesAndAHingeLetsThemTurn) {
    eng::Physics::setGravity({0, 0});
    struct Case {
        const char* kind;
        bool turns;
    };
    float x = -3;
    for (Case c : {Case{"Construction/Screw", false}, Case{"Construction/Hinge", true}}) {
        eng::GameObject* a = slab("A", {x, 4});
        eng::GameObject* b = slab("B", {x + 0.4f, 4}, a);
        eng::Ref<AutoJoint> connector = place(c.kind, {x + 0.2f, 4});
        ASSERT_TRUE(connector && connector->Joint) << c.kind;
        EXPECT_EQ(dynamic_cast<eng::HingeJoint*>(connector->Joint.get()) != nullptr, c.turns);
        b->getComponent<eng::RigidBody>()->setAngularVelocity(180);
        frames(30);
        EXPECT_EQ(std::fabs(relativeTurn(a, b)) > 20, c.turns) << c.kind << relativeTurn(a, b);
        x += 3;
    }
    eng::Physics::setGravity({0, -10});
}

TEST_F(ConnectorTest, StrengthsFromTheLimitUpBreakNever) {
    struct Case {
        float setting;
        float breakForce;
    };
    for (Case c : {Case{1000, 1000}, Case{49999, 49999}, Case{50000, eng::kInfinity},
                   Case{100000, eng::kInfinity}}) {
        Quillmoor::Settings::MinForceToBreakConnectors = c.setting;
        slab("Body", {0, 5});
        eng::Ref<AutoJoint> connector = place("Construction/Hinge", {0, 5});
        ASSERT_TRUE(connector && connector->Joint) << c.setting;
        EXPECT_EQ(connector->Joint->breakForce(), c.breakForce) << c.setting;
        scene().destroy(&connector->Joint->gameObject());
        frames(2);
        EXPECT_FALSE(connector) << "the connector goes with its body";
    }
}

TEST_F(ConnectorTest, AConnectorRidesOnItsBodyAndTakesItsJointWithIt) {
    eng::GameObject* body = slab("Body", {0, 5});
    eng::GameObject* other = slab("Other", {0.3f, 5}, body);
    eng::Ref<AutoJoint> connector = place("Construction/Screw", {0.1f, 5});
    ASSERT_TRUE(connector);
    frames(30);
    const Vec2 expected = connector->Joint->transform().transformPoint(connector->Joint->anchor());
    EXPECT_NEAR(connector->transform().position().x, expected.x, 1e-3f);
    EXPECT_NEAR(connector->transform().position().y, expected.y, 1e-3f);
    EXPECT_LT(connector->transform().position().y, 4.5f) << "it fell with the bodies";
    scene().destroy(&connector->gameObject());
    frames(2);
    EXPECT_TRUE(body->getComponents<eng::FixedJoint>().empty());
    EXPECT_TRUE(other->getComponents<eng::FixedJoint>().empty());
}

TEST_F(ConnectorTest, AHiddenConnectorStaysInvisibleWhateverRestoresItsColour) {
    slab("Body", {0, 5});
    eng::Ref<AutoJoint> connector = place("Construction/Screw", {0, 5});
    ASSERT_TRUE(connector);
    auto* sprite = connector->getComponent<eng::SpriteRenderer>();
    connector->Hide();
    EXPECT_EQ(sprite->color.a, 0);
    sprite->color = {1, 1, 1, 1};
    frames(1);
    EXPECT_EQ(sprite->color.a, 0);
    connector->UnHide();
    EXPECT_EQ(sprite->color.a, 1);
}

}  // namespace
}  // namespace construction_test
