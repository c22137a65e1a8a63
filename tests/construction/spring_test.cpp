#include <gtest/gtest.h>

#include "construction/springs/piston.h"
#include "construction/springs/spring.h"
#include "core/services/time_stamper.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/slider_joint.h"
#include "engine/physics/spring_joint.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sorting_layers.h"
#include "items/activator/activator.h"
#include "items/handheld/handheld.h"
#include "ragdoll/hands/hand.h"
#include "tests/construction/rope_scene.h"

namespace construction_test {
using Quillmoor::BodyLink;
using Quillmoor::Piston;
using Quillmoor::Spring;

class SpringTest : public RopeScene {
  protected:
    // Between the centres of the two bodies.
    template <class Link>
    Link* link(eng::RigidBody& a, eng::RigidBody& b, bool flag) {
        Link* l = a.gameObject().addComponent<Link>();
        return l->Build(&a, {0, 0}, &b, {0, 0}, flag) ? l : nullptr;
    }
    static float gap(const BodyLink& l) {
        return eng::distance(l.firstWorldPoint(), l.secondWorldPoint());
    }
    static eng::LineRenderer& line(const BodyLink& l) { return *l._lineRenderer.get(); }
};

// Two 10 kg crates on the floor, a spring of 1 hertz made 3 apart and pulled
// to 5.5: they slide back and forth about 3, and the floor's friction brings
// them to rest. Its band is mu m g over k (k = 5 kg (2 pi)^2, about 0.3) and
// each swing loses twice that: 2.5 past the length, 1.9 short of it (the
// crates never touch), 1.3 past, 0.7 short, then inside the band.
TEST_F(SpringTest, ASpringBetweenTwoCratesOscillatesAndSettles) {
    eng::RigidBody& a = crate({2, 0.5f});
    eng::RigidBody& b = crate({5, 0.5f});
    frames(30);
    // Tied low on each crate, the pull cannot tip them over.
    Spring* spring = a.gameObject().addComponent<Spring>();
    ASSERT_TRUE(spring->Build(&a, {0, -0.4f}, &b, {0, -0.4f}, false));
    EXPECT_FLOAT_EQ(spring->SpringJoint->frequency(), 1);
    EXPECT_TRUE(spring->SpringJoint->enableCollision());
    const float made = spring->SpringJoint->distance();
    EXPECT_FLOAT_EQ(made, gap(*spring));
    EXPECT_NEAR(made, 3, 0.05f);
    EXPECT_FALSE(spring->SliderJoint);
    b.setPosition(b.position() + eng::Vec2{2.5f, 0});
    int crossings = 0;
    bool longer = true;
    for (int i = 0; i < 240; ++i) {
        frames(1);
        if ((gap(*spring) > made) != longer) ++crossings, longer = !longer;
    }
    EXPECT_GE(crossings, 2) << "it swings through its length";
    seconds(4);
    EXPECT_LT(b.velocity().magnitude(), 0.01f);
    EXPECT_LT(a.velocity().magnitude(), 0.01f);
    EXPECT_NEAR(gap(*spring), made, 0.35f);
}

// Without gravity: a fixed spring keeps the second crate on its line and no
// further than its length; an ordinary one lets it go sideways and stretch.
TEST_F(SpringTest, AFixedSpringKeepsItsLineAndLength) {
    eng::Physics::setGravity({0, 0});
    for (bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed" : "ordinary");
        eng::RigidBody& a = crate({-1, 4});
        eng::RigidBody& b = crate({1, 4});
        a.setBodyType(eng::BodyType::Static);
        Spring* spring = link<Spring>(a, b, fixed);
        ASSERT_TRUE(spring);
        EXPECT_EQ(static_cast<bool>(spring->SliderJoint), fixed);
        EXPECT_FLOAT_EQ(spring->SpringJoint->frequency(), fixed ? 2 : 1);
        b.setVelocity({3, 3});
        float furthest = 0, highest = 0;
        for (int i = 0; i < 30; ++i) {
            frames(1);
            furthest = std::max(furthest, gap(*spring));
            highest = std::max(highest, b.position().y - 4);
        }
        if (fixed) {
            EXPECT_LT(furthest, 2.05f);
            EXPECT_LT(highest, 0.02f);
        } else {
            EXPECT_GT(furthest, 2.3f);
            EXPECT_GT(highest, 0.3f);
        }
        scene().destroy(&a.gameObject());
        scene().destroy(&b.gameObject());
        frames(1);
    }
    eng::Physics::setGravity({0, -10});
}

// A link draws itself between its points, behind the stickmen, in its colour.
TEST_F(SpringTest, EachLinkDrawsItsLineInItsColour) {
    eng::Physics::setGravity({0, 0});
    struct Case {
        const char* what;
        bool piston, flag;
        eng::Color color;
        float width;
        const char* container;
    } cases[] = {
        {"spring", false, false, {1, 1, 1, 1}, 0.1f, "Spring LineRenderer"},
        {"fixed spring", false, true, {1, 0.514f, 0.306f, 1}, 0.1f, "Spring LineRenderer"},
        {"piston", true, false, {0.55f, 0.6f, 0.93f, 1}, 0.075f, "Piston LineRenderer"},
        {"automatic piston", true, true, {1, 0.47f, 0.75f, 1}, 0.075f, "Piston LineRenderer"},
    };
    float y = 1;
    for (const Case& c : cases) {
        eng::RigidBody& a = crate({-2, y});
        eng::RigidBody& b = crate({2, y});
        y += 1.5f;
        BodyLink* l = c.piston ? static_cast<BodyLink*>(link<Piston>(a, b, c.flag))
                               : static_cast<BodyLink*>(link<Spring>(a, b, c.flag));
        ASSERT_TRUE(l) << c.what;
        frames(1);
        eng::LineRenderer& drawn = line(*l);
        EXPECT_EQ(drawn.gameObject().name, c.container) << c.what;
        EXPECT_EQ(drawn.startColor, c.color) << c.what;
        EXPECT_EQ(drawn.endColor, c.color) << c.what;
        EXPECT_FLOAT_EQ(drawn.startWidth, c.width) << c.what;
        EXPECT_EQ(drawn.sortingLayerName(), "Behind Stickman") << c.what;
        EXPECT_EQ(drawn.textureMode, eng::LineTextureMode::Tile) << c.what;
        ASSERT_EQ(drawn.positionCount(), 2) << c.what;
        EXPECT_NEAR(eng::distance(drawn.getPosition(0).xy(), a.position()), 0, 1e-3f) << c.what;
        EXPECT_NEAR(eng::distance(drawn.getPosition(1).xy(), b.position()), 0, 1e-3f) << c.what;
        EXPECT_TRUE(l->Stamp) << c.what;
    }
    eng::Physics::setGravity({0, -10});
}

// Whatever takes a body away takes the link's joints, line and stamp too.
TEST_F(SpringTest, ALinkGoesWithEitherBodyAndTakesWhatItMade) {
    struct Case {
        const char* what;
        bool piston;
        bool destroySecond;  // else switch the second off
    } cases[] = {{"spring, second destroyed", false, true},
                 {"spring, second switched off", false, false},
                 {"piston, second destroyed", true, true},
                 {"piston, second switched off", true, false}};
    for (const Case& c : cases) {
        eng::RigidBody& a = crate({-1, 2});
        eng::RigidBody& b = crate({1, 2});
        BodyLink* l = c.piston ? static_cast<BodyLink*>(link<Piston>(a, b, true))
                               : static_cast<BodyLink*>(link<Spring>(a, b, true));
        ASSERT_TRUE(l) << c.what;
        eng::Ref<eng::GameObject> container = l->_lineRendererContainer;
        eng::Ref<Quillmoor::TimeStamper> stamp = l->Stamp;
        frames(1);
        if (c.destroySecond)
            scene().destroy(&b.gameObject());
        else
            b.gameObject().setActive(false);
        frames(2);
        EXPECT_EQ(a.gameObject().getComponent<BodyLink>(), nullptr) << c.what;
        EXPECT_EQ(a.gameObject().getComponent<eng::SpringJoint>(), nullptr) << c.what;
        EXPECT_EQ(a.gameObject().getComponent<eng::SliderJoint>(), nullptr) << c.what;
        EXPECT_FALSE(stamp) << c.what;
        EXPECT_FALSE(container) << c.what;
        scene().destroy(&a.gameObject());
        if (!c.destroySecond) scene().destroy(&b.gameObject());
        frames(1);
    }
}

// Links that cannot be made leave no joint, no line and no body hurt.
TEST_F(SpringTest, ALinkThatCannotBeMadeMakesNothing) {
    eng::RigidBody& a = crate({-1, 3});
    eng::RigidBody& b = crate({1, 3});
    struct Case {
        const char* what;
        eng::RigidBody* second;
        eng::Vec2 secondPoint;
    } cases[] = {
        {"both ends on one point", &b, b.transform().inverseTransformPoint(a.position())},
        {"a body to itself", &a, {0.4f, 0.4f}},
        {"no second body", nullptr, {0, 0}},
        {"a point that is nowhere", &b, {std::nanf(""), 0}},
        {"a point at infinity", &b, {0, eng::kInfinity}},
    };
    for (const Case& c : cases)
        for (bool piston : {false, true}) {
            BodyLink* l = piston ? static_cast<BodyLink*>(a.gameObject().addComponent<Piston>())
                                 : static_cast<BodyLink*>(a.gameObject().addComponent<Spring>());
            eng::Ref<eng::GameObject> container = l->_lineRendererContainer;
            bool built =
                piston ? static_cast<Piston*>(l)->Build(&a, {0, 0}, c.second, c.secondPoint, false)
                       : static_cast<Spring*>(l)->Build(&a, {0, 0}, c.second, c.secondPoint, true);
            EXPECT_FALSE(built) << c.what;
            frames(1);
            EXPECT_EQ(a.gameObject().getComponent<BodyLink>(), nullptr) << c.what;
            EXPECT_EQ(a.gameObject().getComponent<eng::SpringJoint>(), nullptr) << c.what;
            EXPECT_EQ(a.gameObject().getComponent<eng::SliderJoint>(), nullptr) << c.what;
            EXPECT_FALSE(container) << c.what;
        }
    seconds(1);
    EXPECT_TRUE(finitePose(a));
    EXPECT_TRUE(finitePose(b));
}

class PistonTest : public SpringTest {
  protected:
    void SetUp() override {
        SpringTest::SetUp();
        eng::Physics::setGravity({0, 0});
    }
    void TearDown() override {
        eng::Physics::setGravity({0, -10});
        SpringTest::TearDown();
    }
};

// A manual piston made 2 long: each use drives it the other way at 1 unit a
// second until a limit stops it.
TEST_F(PistonTest, AManualPistonMovesTheOtherWayOnEachUse) {
    eng::RigidBody& a = crate({-1, 4});
    eng::RigidBody& b = crate({1.5f, 4});
    a.setBodyType(eng::BodyType::Static);
    Piston* piston = link<Piston>(a, b, false);
    ASSERT_TRUE(piston);
    eng::SliderJoint& slider = *piston->SliderJoint.get();
    EXPECT_TRUE(slider.enableCollision()) << "a manual piston's bodies collide";
    EXPECT_FALSE(slider.useMotor());
    EXPECT_FLOAT_EQ(slider.upperTranslation(), 2.5f);
    seconds(0.5f);
    EXPECT_NEAR(gap(*piston), 2.5f, 0.01f) << "it stays put until used";

    piston->Use();
    EXPECT_TRUE(slider.useMotor());
    EXPECT_FLOAT_EQ(slider.motorSpeed(), -1);
    seconds(0.5f);
    EXPECT_NEAR(gap(*piston), 2.0f, 0.05f);
    seconds(2);
    EXPECT_NEAR(gap(*piston), 1.0f, 0.05f) << "the crates touch before the lower limit";

    piston->Use();
    EXPECT_FLOAT_EQ(slider.motorSpeed(), 1);
    seconds(1);
    EXPECT_NEAR(gap(*piston), 2.0f, 0.05f);
    seconds(2);
    EXPECT_NEAR(gap(*piston), 2.5f, 0.02f) << "the upper limit stops it";
}

// An automatic piston runs between 0 and its length while its motor is on;
// its bodies pass through each other. A use stops the motor.
TEST_F(PistonTest, AnAutomaticPistonPumpsUntilUsed) {
    eng::RigidBody& a = crate({-1, 4});
    eng::RigidBody& b = crate({1, 4});
    a.setBodyType(eng::BodyType::Static);
    Piston* piston = link<Piston>(a, b, true);
    ASSERT_TRUE(piston);
    eng::SliderJoint& slider = *piston->SliderJoint.get();
    EXPECT_FALSE(slider.enableCollision());
    EXPECT_TRUE(slider.useMotor());
    float shortest = 2, longest = 0;
    int turns = 0;
    float lastSpeed = 0;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        shortest = std::min(shortest, gap(*piston));
        longest = std::max(longest, gap(*piston));
        if (slider.motorSpeed() != lastSpeed) ++turns, lastSpeed = slider.motorSpeed();
    }
    EXPECT_LT(shortest, 0.05f) << "through the other crate";
    EXPECT_GT(longest, 1.95f);
    EXPECT_GE(turns, 4) << "10 s at 1 unit a second over 2 units";

    piston->Use();
    EXPECT_FALSE(slider.useMotor());
    float before = gap(*piston);
    b.setVelocity({});
    seconds(1);
    EXPECT_NEAR(gap(*piston), before, 0.05f);
    piston->Use();
    EXPECT_TRUE(slider.useMotor());
}

// On a spear the slider runs at minus the angle between the drawn line and
// the spear's grip line; on anything else it runs along the drawn line.
TEST_F(PistonTest, OnASpearTheSliderFollowsTheSpear) {
    for (const char* name : {"Spear", "Stick"}) {
        eng::GameObject* body = scene().createObject(name);
        body->transform().setPosition(eng::Vec2{0, 4});
        auto* rb = body->addComponent<eng::RigidBody>();
        body->addComponent<eng::BoxCollider>()->setSize({2, 0.1f});
        auto* handheld = body->addComponent<Quillmoor::Handheld>();
        for (float x : {-1.0f, 1.0f}) {
            eng::GameObject* end = scene().createObject(x < 0 ? "A" : "B", &body->transform());
            end->transform().setLocalPosition({x, 0, 0});
            (x < 0 ? handheld->A : handheld->B) = end;
        }
        eng::RigidBody& box = crate({1.5f, 5.5f});
        Piston* piston = link<Piston>(*rb, box, false);
        ASSERT_TRUE(piston) << name;
        eng::SliderJoint& slider = *piston->SliderJoint.get();
        if (std::string(name) == "Spear") {
            EXPECT_FALSE(slider.autoConfigureAngle());
            EXPECT_NEAR(slider.angle(), -45, 1e-3f);
        } else {
            EXPECT_TRUE(slider.autoConfigureAngle());
            EXPECT_NEAR(slider.angle(), 45, 1e-3f);
        }
    }
}

// An activator drives every piston that carries its wire code.
TEST_F(PistonTest, AnActivatorWiredToAPistonUsesIt) {
    eng::RigidBody& a = crate({-1, 4});
    eng::RigidBody& b = crate({1, 4});
    Piston* piston = link<Piston>(a, b, false);
    ASSERT_TRUE(piston);
    EXPECT_EQ(Quillmoor::findUsable(a.gameObject()), piston);
    EXPECT_FALSE(piston->WireCode()) << "unwired until an activator wires it";
    auto* activator =
        spawn("Handhelds/Activator", {4, 1}).getComponentInChildren<Quillmoor::Activator>();
    ASSERT_TRUE(activator);
    activator->Wire(*piston);
    EXPECT_EQ(piston->WireCode(), activator->WireCode());
    activator->Use();
    EXPECT_TRUE(piston->SliderJoint->useMotor());
    EXPECT_FLOAT_EQ(piston->SliderJoint->motorSpeed(), -1);
    activator->Use();
    EXPECT_FLOAT_EQ(piston->SliderJoint->motorSpeed(), 1);
}

// A piston whose slider is gone does nothing when used.
TEST_F(PistonTest, APistonWithoutItsSliderIgnoresAUse) {
    eng::RigidBody& a = crate({-1, 4});
    eng::RigidBody& b = crate({1, 4});
    Piston* piston = link<Piston>(a, b, false);
    ASSERT_TRUE(piston);
    scene().destroy(piston->SliderJoint.get());
    frames(1);
    piston->Use();
    EXPECT_FALSE(piston->SliderJoint);
}

}  // namespace construction_test
